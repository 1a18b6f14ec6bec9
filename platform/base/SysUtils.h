#pragma once
// Strings, the exception family, and file access for the whole platform layer.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bytes in the Windows-1252 code page; comparisons are byte-exact.
using AnsiString = std::string;
using TBytes = std::vector<std::uint8_t>;

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : FMessage(std::move(message)) {}
  const AnsiString& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  AnsiString FMessage;
};

#define MRV_EXCEPTION(Name, Base) \
  class Name : public Base {      \
   public:                        \
    using Base::Base;             \
  }

// The "silent" exception: the application's message loop shows nothing for it.
MRV_EXCEPTION(EAbort, Exception);
MRV_EXCEPTION(EConvertError, Exception);
MRV_EXCEPTION(EInvalidOperation, Exception);
MRV_EXCEPTION(EOutOfResources, Exception);
MRV_EXCEPTION(EStreamError, Exception);
MRV_EXCEPTION(EFOpenError, EStreamError);
MRV_EXCEPTION(EReadError, EStreamError);
MRV_EXCEPTION(EWriteError, EStreamError);
MRV_EXCEPTION(EParserError, Exception);
MRV_EXCEPTION(EClassNotFound, Exception);
MRV_EXCEPTION(EInvalidGraphic, Exception);
MRV_EXCEPTION(EResNotFound, Exception);

// True for an existing path that is not a directory; relative paths count from the current
// directory. Goes through FileExistsHook so that tests can see and steer what was asked.
bool FileExists(const AnsiString& path);
extern std::function<bool(const AnsiString&)> FileExistsHook;
bool SystemFileExists(const AnsiString& path);

// Reads a regular file whole, refusing anything larger than maxBytes. A directory, FIFO,
// socket or device fails at once with EFOpenError instead of blocking or flooding memory.
TBytes ReadRegularFile(const AnsiString& path, std::size_t maxBytes);
// Writes a file whole: the bytes go to a temporary file beside it that replaces the target
// only when everything was written, so a failure leaves no half-written file.
void WriteFileAtomically(const AnsiString& path, const void* data, std::size_t size);

AnsiString IntToStr(long long value);
AnsiString ExtractFileName(const AnsiString& path);
AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& extension);
// The running program's file name without directory or extension ("Application" when the
// system does not say).
AnsiString ExecutableName();
AnsiString UpperCase(const AnsiString& text);  // ASCII letters only, as the platform does
bool SameText(const AnsiString& a, const AnsiString& b);

// Windows-1252 bytes to UTF-8 (the five unassigned bytes become U+FFFD).
std::string AnsiToUtf8(const AnsiString& text);
char32_t AnsiCharToUnicode(unsigned char c);
// UTF-8 to Windows-1252: each character to its byte, replacement for a character the code page
// lacks and for each byte of broken UTF-8.
AnsiString Utf8ToAnsi(std::string_view text, char replacement);
// Text for people to read (messages, names) as UTF-8. The platform's text is Windows-1252, but
// a message may carry bytes as they were given: a file's name, a name from a text form in
// UTF-8. So each run of bytes that is one valid UTF-8 character of two or more bytes stays
// as it is, and every other byte is taken as Windows-1252. (Windows-1252 text that happens to
// spell a UTF-8 character, as "Ã¼" does, reads as that character.)
std::string TextToUtf8(std::string_view text);
// A file's name as UTF-8 that gives its bytes back: valid UTF-8 as it is, every other byte
// as the four characters \xHH (upper-case hex). TextToUtf8 keeps what this gives.
std::string FileNameToUtf8(std::string_view path);
// One UTF-8 character at text[pos], and pos moved past it; null, pos unchanged, for bytes that
// are no character: a stray or missing continuation byte, an overlong form (C1 81), a
// surrogate, a code point above U+10FFFF.
std::optional<char32_t> DecodeUtf8Char(std::string_view text, std::size_t& pos);
// The characters of UTF-8 text; null when any of them is broken.
std::optional<std::u32string> Utf8ToChars(std::string_view text);

// Identifiers: a letter or '_' first, then letters, digits and '_'. Component names take the
// ASCII letters only; the text form of descriptions takes any non-ASCII UTF-8 character as a
// letter too (we keep no table of which of them are letters).
enum class TIdentLetters { Ascii, AsciiAndUtf8 };
// The byte length of the identifier character at text[pos] (first: the one that starts the
// identifier, which is no digit); 0 when there is none.
std::size_t IdentCharLength(std::string_view text, std::size_t pos, bool first, TIdentLetters letters);
// With allowDots, identifiers joined by single dots ("Font.Name").
bool IsValidIdent(std::string_view name, bool allowDots = false, TIdentLetters letters = TIdentLetters::Ascii);
