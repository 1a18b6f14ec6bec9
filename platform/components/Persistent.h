#pragma once
// The root of everything that has published properties and can be assigned.

class TClassInfo;

class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // Copies source's value into this object; raises EConvertError when the classes do not fit.
  virtual void Assign(const TPersistent* source);
  // The published property table of the object's most derived class.
  virtual const TClassInfo& ClassInfo() const;
  static const TClassInfo& StaticClassInfo();

 protected:
  TPersistent() = default;
  TPersistent(const TPersistent&) = default;
  TPersistent& operator=(const TPersistent&) = default;
};

// What an event's sender is declared as, as the classic platform names its root class.
using TObject = TPersistent;
