/*
 * Describes TLabel as one TClassInfo: its name, TControl's description as its base, its properties
 * with defaults, getters and setters, and a factory that makes a TLabel for a given owner.
 * Alignment, AutoSize, Caption, Transparent and WordWrap go through TCustomLabel; the rest through
 * TControl.
 */
#include "Label.h"

// Color is stored only while ParentColor is off, and Font only while ParentFont is off; each
// predicate reads the object as a TControl.
const TClassInfo& TLabel::StaticClassInfo() {
  // A function-local static is built once, on the first call, and that first build is thread-safe
  // in C++11.
  static const TClassInfo info(
      "TLabel", &TControl::StaticClassInfo(),
      WithMouseEvents({Prop::Enumeration<TControl>("Align", kAlignNames, alNone, &TControl::Align, &TControl::SetAlign),
       Prop::Enumeration<TCustomLabel>("Alignment", kAlignmentNames, taLeftJustify, &TCustomLabel::Alignment,
                                       &TCustomLabel::SetAlignment),
       Prop::Boolean<TCustomLabel>("AutoSize", true, &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize),
       Prop::String<TCustomLabel>("Caption", &TCustomLabel::Caption, &TCustomLabel::SetCaption),
       Prop::StoredWhen(
           Prop::Color<TControl>("Color", std::nullopt, &TControl::Color, &TControl::SetColor),
           [](const TPersistent& o) { return !static_cast<const TControl&>(o).ParentColor(); }, "ParentColor is off"),
       Prop::Boolean<TControl>("Enabled", true, &TControl::Enabled, &TControl::SetEnabled),
       Prop::StoredWhen(
           Prop::Object<TControl>("Font", &TControl::Font),
           [](const TPersistent& o) { return !static_cast<const TControl&>(o).ParentFont(); }, "ParentFont is off"),
       Prop::Boolean<TControl>("ParentColor", true, &TControl::ParentColor, &TControl::SetParentColor),
       Prop::Boolean<TControl>("ParentFont", true, &TControl::ParentFont, &TControl::SetParentFont),
       Prop::Boolean<TCustomLabel>("Transparent", false, &TCustomLabel::Transparent, &TCustomLabel::SetTransparent),
       Prop::Boolean<TControl>("Visible", true, &TControl::Visible, &TControl::SetVisible),
       Prop::Boolean<TCustomLabel>("WordWrap", false, &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap)}),
      [](TComponent* owner) -> TComponent* { return new TLabel(owner); });
  // Every call returns that same object.
  return info;
}
