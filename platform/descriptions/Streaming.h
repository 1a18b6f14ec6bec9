#pragma once
// Form descriptions: the binary object stream ("TPF0", optionally behind the 16-bit resource
// header) and the text form ("object Form1: TForm1" ... "end"), the converters between them,
// the reader that creates and fills components from either, and the writer.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "BinaryForm.h"
#include "Classes.h"
#include "DescriptionOrigin.h"
#include "SysUtils.h"

// Binary when the data begins with the signature "TPF0" (or another "TPF" signature, refused
// when read) or with the resource header's FF; text otherwise.
bool IsBinaryFormDescription(std::span<const std::uint8_t> data);

// Both keep every value and every byte of binary data. Bad input raises EReadError (binary,
// with the byte offset) or EParserError (text, with line and column).
TBytes ObjectTextToBinary(std::span<const std::uint8_t> text);
AnsiString ObjectBinaryToText(std::span<const std::uint8_t> binary);
// Either form in, the binary (either TBinaryForm) or the text form out.
// From a text form, lines (when given) gets where each record of the stream came from.
TBytes FormDescriptionToBinary(std::span<const std::uint8_t> data, TBinaryForm form = TBinaryForm::Stream,
                               const TDescriptionOrigin& origin = {}, TLineMap* lines = nullptr);
AnsiString FormDescriptionToText(std::span<const std::uint8_t> data, const TDescriptionOrigin& origin = {});

// Reading, from a description in either form. Every object is created through the class
// registry with the root as owner, parented to the enclosing object, marked as loading,
// named, and given its stored values through the property writes in the order they stand;
// the root's published fields are bound by name; at the end Loaded runs on the root and on
// every object read. Errors say what and where: EReadError, EParserError, or EClassNotFound
// ("Class TFoo not found at byte 42"). On failure every object this read created is freed,
// fields bound by it are reset to null, and the root gets back its name; values already
// written into the root's own properties stay.
//
// What a reader does with what the platform lacks. Left empty, it refuses it, as a program's
// loader does.
struct TReadTolerance {
  // Creates a stand-in, owned by owner, for a class the registry lacks; null refuses it.
  // Parent is what the component is read into, null for the root.
  std::function<TComponent*(const AnsiString& className, TComponent* owner, const TComponent* parent)> MissingClass;
  // Told of every problem; when it answers true, the read goes on past it: a value, a name
  // or a property that does not fit is skipped, a class the registry lacks (unless
  // MissingClass stands in) with what is inside it; a syntax error of the text form skips to
  // what can be read after it. Properties of a stand-in are no problem. A root class the
  // registry lacks is none either: MissingClass stands in for it, or the read fails.
  // With no root left to read after a syntax error, the read ends in EAbort.
  TProblemSink Problem;
  // Told where the record of each component read stands, the root's first.
  std::function<void(TComponent& component, const TDescriptionPlace& place)> Placed;
  // Asked of each value before it is written: a problem returned refuses the value as one.
  std::function<std::optional<TReadProblem>(const TPersistent& object, const TPropInfo& property,
                                            const TPropValue& value)>
      Inspect;
};

// Fills an existing root, as a form's constructor does with its own description: the root
// record must name the root's class or a class it inherits from.
void ReadComponentFromDescription(std::span<const std::uint8_t> data, TComponent& root,
                                  const TReadTolerance& tolerance = {}, const TDescriptionOrigin& origin = {});
// Creates the root from the class registry with the given owner (null: the caller owns the
// result). A root class that is not registered goes to the tolerance's MissingClass; without
// a stand-in from it, it is EClassNotFound.
TComponent* CreateComponentFromDescription(std::span<const std::uint8_t> data, TComponent* owner,
                                           const TReadTolerance& tolerance = {}, const TDescriptionOrigin& origin = {});
// A form constructor's way in: the RCDATA resource of that name in the running executable
// (EResNotFound when there is none) read into root; its errors name the resource, and the
// lines of its text where the build embedded the line map.
void ReadComponentResource(TComponent& root, const AnsiString& resourceName);
// That resource's bytes and the origin its errors name; EResNotFound when there is none.
struct TDescriptionResource {
  std::span<const std::uint8_t> Data;
  TDescriptionOrigin Origin;
};
TDescriptionResource FindDescriptionResource(const AnsiString& resourceName);

// Writing: each object's published properties in table order, those ValueIsStored says,
// nested objects as dotted names, then the children GetChildren gives for the root.
TBytes WriteComponentBinary(TComponent& root, TBinaryForm form = TBinaryForm::Stream);
AnsiString WriteComponentText(TComponent& root);
