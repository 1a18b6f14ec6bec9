#pragma once
// Form descriptions: the binary object stream ("TPF0", optionally behind the 16-bit resource
// header) and the text form ("object Form1: TForm1" ... "end"), the converters between them,
// the reader that creates and fills components from either, and the writer.

#include <cstdint>
#include <functional>
#include <span>

#include "Classes.h"
#include "SysUtils.h"

// Binary when the data begins with the signature "TPF0" (or another "TPF" signature, refused
// when read) or with the resource header's FF; text otherwise.
bool IsBinaryFormDescription(std::span<const std::uint8_t> data);

// Both keep every value and every byte of binary data. Bad input raises EReadError (binary,
// with the byte offset) or EParserError (text, with line and column).
TBytes ObjectTextToBinary(std::span<const std::uint8_t> text);
AnsiString ObjectBinaryToText(std::span<const std::uint8_t> binary);
// Either form in, the binary stream or the text form out.
TBytes FormDescriptionToBinary(std::span<const std::uint8_t> data);
AnsiString FormDescriptionToText(std::span<const std::uint8_t> data);

// Reading, from a description in either form. Every object is created through the class
// registry with the root as owner, parented to the enclosing object, marked as loading,
// named, and given its stored values through the property writes in the order they stand;
// the root's published fields are bound by name; at the end Loaded runs on the root and on
// every object read. Errors say what and where: EReadError, EParserError, or EClassNotFound
// ("Class TFoo not found at byte 42"). On failure every object this read created is freed,
// fields bound by it are reset to null, and the root gets back its name; values already
// written into the root's own properties stay.
//
// Fills an existing root, as a form's constructor does with its own description: the root
// record must name the root's class or a class it inherits from.
void ReadComponentFromDescription(std::span<const std::uint8_t> data, TComponent& root);
// Creates the root from the class registry with the given owner (null: the caller owns the
// result). A root class that is not registered goes to fallback, which creates a stand-in
// with that owner or returns null; without fallback it is EClassNotFound.
using TRootFallback = std::function<TComponent*(const AnsiString& className, TComponent* owner)>;
TComponent* CreateComponentFromDescription(std::span<const std::uint8_t> data, TComponent* owner,
                                           const TRootFallback& fallback = {});
// A form constructor's way in: the RCDATA resource of that name in the running executable
// (EResNotFound when there is none) read into root.
void ReadComponentResource(TComponent& root, const AnsiString& resourceName);

// Writing: each object's published properties in table order, those ValueIsStored says,
// nested objects as dotted names, then the children GetChildren gives for the root.
TBytes WriteComponentBinary(TComponent& root);
AnsiString WriteComponentText(TComponent& root);
