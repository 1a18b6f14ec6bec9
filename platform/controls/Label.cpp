#include "Label.h"

const TClassInfo& TLabel::StaticClassInfo() {
  static const TClassInfo info(
      "TLabel", &TControl::StaticClassInfo(),
      {Prop::Enumeration<TControl>("Align", kAlignNames, alNone, &TControl::Align, &TControl::SetAlign),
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
       Prop::Boolean<TCustomLabel>("WordWrap", false, &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap),
       Prop::Event<TControl>("OnClick", &TControl::OnClick), Prop::Event<TControl>("OnDblClick", &TControl::OnDblClick),
       Prop::Event<TControl>("OnMouseDown", &TControl::OnMouseDown),
       Prop::Event<TControl>("OnMouseEnter", &TControl::OnMouseEnter),
       Prop::Event<TControl>("OnMouseLeave", &TControl::OnMouseLeave),
       Prop::Event<TControl>("OnMouseMove", &TControl::OnMouseMove),
       Prop::Event<TControl>("OnMouseUp", &TControl::OnMouseUp)},
      [](TComponent* owner) -> TComponent* { return new TLabel(owner); });
  return info;
}
