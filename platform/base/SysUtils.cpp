/*
 * File access through POSIX calls, conversions between Windows-1252 text, UTF-8 and UTF-32, and
 * small string helpers. ReadRegularFile and WriteFileAtomically hold their descriptors in
 * FileDescriptor, which closes them on every way out, exceptions included. DecodeUtf8Char is the
 * single UTF-8 check: the conversions and the identifier tests all call it, so they agree on what
 * counts as valid.
 */
#include "SysUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

// Replaceable, so that FileExists can be answered without the file system.
std::function<bool(const AnsiString&)> FileExistsHook = SystemFileExists;

bool SystemFileExists(const AnsiString& path) {
  struct stat st {};
  // stat follows links, so a link to a file counts; a directory does not.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileExists(const AnsiString& path) { return FileExistsHook(path); }

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // After release the destructor does not close the descriptor, so its close can be checked by the
  // caller.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

[[noreturn]] void FailOpen(const AnsiString& path, const char* why) {
  // Bytes of the path that are not UTF-8 appear as \xNN in the message.
  throw EFOpenError("Cannot open file \"" + FileNameToUtf8(path) + "\". " + why);
}

}  // namespace

TBytes ReadRegularFile(const AnsiString& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps open() of a FIFO without a writer from waiting; the fstat check below
  // then refuses it before any read.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) FailOpen(path, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) FailOpen(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) FailOpen(path, "It is a directory.");
  if (!S_ISREG(st.st_mode)) FailOpen(path, "It is not a regular file.");
  // st_size is signed; this compares it as unsigned.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) FailOpen(path, "The file is too large.");

  TBytes bytes;
  // Only a guess: the loop reads until end of file whatever the size now.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  unsigned char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A read cut short by a signal is retried.
      if (errno == EINTR) continue;
      throw EReadError("Cannot read file \"" + FileNameToUtf8(path) + "\". " + std::strerror(errno));
    }
    if (n == 0) break;
    // A file that grows while it is read must not fill memory.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) FailOpen(path, "The file is too large.");
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

void WriteFileAtomically(const AnsiString& path, const void* data, std::size_t size) {
  // mkstemp replaces the X's with a unique suffix; the file lies beside path, so rename replaces
  // path in one step and readers see the old or the new contents, never part of them.
  AnsiString temporary = path + ".tmp-XXXXXX";
  FileDescriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) throw EFOpenError("Cannot create file \"" + FileNameToUtf8(path) + "\". " + std::strerror(errno));
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd.get(), p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes is treated as failure, so the loop cannot spin.
    if (n <= 0) {
      // Saved before unlink can change errno.
      int error = errno;
      ::unlink(temporary.c_str());
      throw EWriteError("Cannot write file \"" + FileNameToUtf8(path) + "\". " + std::strerror(error));
    }
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd.get(), 0644);
  // release keeps the destructor from closing the descriptor again; a failed close or rename
  // removes the temporary and throws.
  if (::close(fd.release()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    throw EWriteError("Cannot write file \"" + FileNameToUtf8(path) + "\". " + std::strerror(error));
  }
}

AnsiString IntToStr(long long value) { return std::to_string(value); }

AnsiString ExtractFileName(const AnsiString& path) {
  auto slash = path.find_last_of('/');
  return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& extension) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "a.d/f" with ".x" gives "a.d/f.x", while
  // "a/b.txt" gives "a/b.x".
  if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) return path + extension;
  return path.substr(0, dot) + extension;
}

AnsiString ExecutableName() {
  char path[PATH_MAX];
  // readlink adds no terminator, so the string is built from its length; on failure the name is
  // "Application".
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0) return "Application";
  return ChangeFileExt(ExtractFileName(AnsiString(path, static_cast<std::size_t>(n))), "");
}

AnsiString UpperCase(const AnsiString& text) {
  AnsiString result = text;
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

bool SameText(const AnsiString& a, const AnsiString& b) { return UpperCase(a) == UpperCase(b); }

char32_t AnsiCharToUnicode(unsigned char c) {
  // The 0x80..0x9F block of Windows-1252; the rest equals Latin-1.
  static constexpr char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                         0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

AnsiString Utf8ToAnsi(std::string_view text, char replacement) {
  AnsiString out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> c = DecodeUtf8Char(text, pos);
    // An invalid sequence costs one byte, which becomes the replacement.
    if (!c) {
      out += replacement;
      ++pos;
    } else if (*c < 0x80 || (*c >= 0xA0 && *c <= 0xFF)) {
      out += static_cast<char>(*c);
    } else {
      char byte = replacement;
      // Other code points are sought among the 32 entries of the 0x80..0x9F block; one found
      // nowhere becomes the replacement.
      for (unsigned b = 0x80; b < 0xA0; ++b)
        if (AnsiCharToUnicode(static_cast<unsigned char>(b)) == *c) byte = static_cast<char>(b);
      out += byte;
    }
  }
  return out;
}

std::optional<char32_t> DecodeUtf8Char(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[pos]);
  // Continuation bytes and bytes from 0xF8 cannot start a character.
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  // The extra bytes must all lie within text.
  if (extra < 0 || text.size() - pos <= static_cast<std::size_t>(extra)) return std::nullopt;
  // The lead keeps 5, 4 or 3 bits for 1, 2 or 3 extra bytes: C3 A9 gives (0x03 << 6) | 0x29 =
  // 0xE9.
  char32_t c = extra == 0 ? lead : lead & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto cont = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
    if ((cont & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (cont & 0x3Fu);
  }
  static constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past the last
  // code point.
  if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  // pos moves only on success, so callers decide how far to skip a bad byte.
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

std::optional<std::u32string> Utf8ToChars(std::string_view text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) {
    auto c = DecodeUtf8Char(text, pos);
    if (!c) return std::nullopt;
    out += *c;
  }
  return out;
}

std::size_t IdentCharLength(std::string_view text, std::size_t pos, bool first, TIdentLetters letters) {
  if (pos >= text.size()) return 0;
  auto c = static_cast<unsigned char>(text[pos]);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9')) return 1;
  // Outside ASCII any valid UTF-8 character is accepted, letter or not.
  if (c < 0x80 || letters != TIdentLetters::AsciiAndUtf8) return 0;
  std::size_t end = pos;
  return DecodeUtf8Char(text, end) ? end - pos : 0;
}

bool IsValidIdent(std::string_view name, bool allowDots, TIdentLetters letters) {
  bool start = true;
  for (std::size_t i = 0; i < name.size();) {
    if (std::size_t n = IdentCharLength(name, i, start, letters)) {
      start = false;
      i += n;
    } else if (allowDots && !start && name[i] == '.') {
      start = true;
      ++i;
    } else {
      return false;
    }
  }
  return !start;
}

namespace {

void AppendAnsiChar(std::string& out, unsigned char byte) {
  char32_t u = AnsiCharToUnicode(byte);
  // The converted character is below 0x10000, so at most three UTF-8 bytes are needed.
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Copies text to out, each valid UTF-8 character as it is and every other byte through other.
template <class Other>
std::string KeepingUtf8(std::string_view text, Other other) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (DecodeUtf8Char(text, pos)) {
      out.append(text, start, pos - start);
    } else {
      other(out, static_cast<unsigned char>(text[pos]));
      ++pos;
    }
  }
  return out;
}

}  // namespace

std::string AnsiToUtf8(const AnsiString& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char byte : text) AppendAnsiChar(out, byte);
  return out;
}

// Valid UTF-8 is kept and stray bytes are read as Windows-1252: a lone E9 at the end is not valid
// UTF-8 and becomes é.
std::string TextToUtf8(std::string_view text) { return KeepingUtf8(text, AppendAnsiChar); }

std::string FileNameToUtf8(std::string_view path) {
  return KeepingUtf8(path, [](std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The byte E9 is written as \xE9.
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  });
}
