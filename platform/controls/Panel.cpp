/*
 * Publishes TPanel's properties for descriptions. StaticClassInfo builds one class table chained
 * to TCustomPanel's, naming each property with its default value, getter and setter. It passes the
 * list through WithPanelEvents and adds a factory that makes a TPanel for an owner. Color is
 * written only while ParentColor is off, and Font only while ParentFont is off, so a panel that
 * follows its parent stores neither.
 */
#include "Panel.h"

const TClassInfo& TPanel::StaticClassInfo() {
  using P = TPanel;
  // A function-local static: the table is built on the first call, and every later call returns
  // the same object.
  static const TClassInfo info(
      "TPanel", &TCustomPanel::StaticClassInfo(),
      WithPanelEvents({Prop::Enumeration<P>("Align", kAlignNames, alNone, &P::Align, &P::SetAlign),
       Prop::Enumeration<P>("Alignment", kAlignmentNames, taCenter, &P::Alignment, &P::SetAlignment),
       Prop::Enumeration<P>("BevelInner", kPanelBevelNames, bvNone, &P::BevelInner, &P::SetBevelInner),
       Prop::Enumeration<P>("BevelOuter", kPanelBevelNames, bvRaised, &P::BevelOuter, &P::SetBevelOuter),
       Prop::Integer<P>("BevelWidth", 1, &P::BevelWidth, &P::SetBevelWidth),
       Prop::Integer<P>("BorderWidth", 0, &P::BorderWidth, &P::SetBorderWidth),
       Prop::Enumeration<P>("BorderStyle", kPanelBorderStyleNames, bsNone, &P::BorderStyle, &P::SetBorderStyle),
       Prop::String<P>("Caption", &P::Caption, &P::SetCaption),
       // A new panel holds clBtnFace, not the default: every colour of its own is stored.
       Prop::StoredWhen(
           Prop::StartsAt(Prop::Color<P>("Color", clWindow, &P::Color, &P::SetColor), clBtnFace),
           [](const TPersistent& p) { return !static_cast<const P&>(p).ParentColor(); }, "ParentColor is off"),
       Prop::Boolean<P>("Enabled", true, &P::Enabled, &P::SetEnabled),
       Prop::StoredWhen(
           Prop::Object<P>("Font", &P::Font),
           [](const TPersistent& p) { return !static_cast<const P&>(p).ParentFont(); }, "ParentFont is off"),
       // A new panel has a colour of its own; one that takes its parent's says so.
       Prop::Boolean<P>("ParentColor", false, &P::ParentColor, &P::SetParentColor),
       Prop::Boolean<P>("ParentFont", true, &P::ParentFont, &P::SetParentFont),
       Prop::Integer<P>("TabOrder", -1, &P::TabOrder, &P::SetTabOrder),
       Prop::Boolean<P>("TabStop", false, &P::TabStop, &P::SetTabStop),
       Prop::Boolean<P>("Visible", true, &P::Visible, &P::SetVisible),}),
      [](TComponent* owner) -> TComponent* { return new TPanel(owner); });
  return info;
}
