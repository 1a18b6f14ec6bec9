/*
 * Root behaviour for assignable objects: Assign raises EConvertError naming both classes, with
 * "nil" for a null source, and ClassInfo gives a parentless, property-free TPersistent table.
 */
#include "Persistent.h"

#include "SysUtils.h"
#include "TypInfo.h"

void TPersistent::Assign(const TPersistent* source) {
  AnsiString from = source ? source->ClassInfo().Name() : AnsiString("nil");
  throw EConvertError("Cannot assign a " + from + " to a " + ClassInfo().Name());
}

const TClassInfo& TPersistent::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info("TPersistent", nullptr, {});
  return info;
}
