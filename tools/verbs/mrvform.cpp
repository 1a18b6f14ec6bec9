// mrvform VERB ARGUMENTS: convert, print and inspect form descriptions and pictures.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "MrvForm.h"

namespace {

// Usage lists the verbs in this order. main matches argv[1] against each Name and calls Run.
// Arguments reappears in the usage line printed after an EUsage.
const TVerb kVerbs[] = {
    {"convert", "--to text|binary|stream [--lines MAP] IN OUT",
     "convert a form description to the text form, a binary description file, or the bare binary stream; --lines "
     "writes where each record of a binary output stands in the text input, as the build embeds it",
     ConvertVerb},
    {"check", "[--format text|json] [--ignore CODES] [--only CODES] FORM...",
     "list every problem of each description, one a line as file:line:col: error|warning: message [code] (or one "
     "JSON array); --ignore and --only leave out or keep the codes named (comma-separated, as often as wanted); exit "
     "status 1 when an error is shown",
     CheckVerb},
    {"diff", "[--format text|json] OLD NEW",
     "compare two form descriptions, each in either form: objects added (+), removed (-), renamed (%), moved (>) "
     "to another parent or place, and properties added, removed or changed (~), one a line with its path and "
     "values as the text form spells them (or one JSON array); exit status 0 when equal, 1 when not, 2 when a "
     "file cannot be read",
     DiffVerb},
    {"print", "FORM", "print a form description in the text form", PrintVerb},
    {"resave", "IN OUT [--to text|binary|stream]",
     "read a form description into components and write them back as a program saving its form does", ResaveVerb},
    {"palette", "", "list the registered palette pages and their classes", PaletteVerb},
    {"properties", "[--format text|json] [CLASS]",
     "list what a description may say of a registered class or one its object rows nest, such as TFont (of every "
     "one without CLASS): its published properties in the order a description lists them, with type, default, when "
     "each is stored and the names a value may take, and whether it holds controls",
     PropertiesVerb},
    {"picture", "IN.bmp OUT.png", "decode a BMP file as the platform does and write it as PNG", PictureVerb},
    {"icon", "SIZE IN.ico OUT.png",
     "write the icon's image that best fits SIZE x SIZE pixels, scaled to it, as PNG with its transparency", IconVerb},
    {"render", "[--dpi N] [--skip-unknown] FORM OUT.png",
     "paint the form's client area as its window shows it (on a screen of N pixels per inch) and write it as PNG; "
     "--skip-unknown draws classes the platform lacks as outlined placeholders, skips properties it lacks, and lists "
     "both on standard error",
     RenderVerb},
    {"view", "[--dpi N] [--png OUT.png] FORM",
     "show the form in a window as a program shows it (on a screen of N pixels per inch) and follow every save of it "
     "and of the pictures it names; a save that cannot be read keeps the last good view with its problems over it; "
     "--png writes OUT.png anew with every good save instead; one JSON line per event on standard output",
     ViewVerb},
};

// Prints the header line, then each verb's name and arguments, with its summary indented on the
// line below.
void Usage(std::FILE* out) {
  std::fputs("usage: mrvform VERB ARGUMENTS\n", out);
  for (const TVerb& verb : kVerbs)
    std::fprintf(out, "  mrvform %s %s\n      %s\n", verb.Name, verb.Arguments, verb.Summary);
}

}  // namespace

int main(int argc, char** argv) {
  // The || stops at argc < 2, so argv[1] is read only when it exists.
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    // With no verb at all, usage goes to standard error with exit status 2; an explicit --help or
    // -h prints it to standard output and succeeds.
    Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const TVerb* verb = nullptr;
  // No two names in kVerbs are equal, so at most one entry matches.
  for (const TVerb& v : kVerbs)
    if (!std::strcmp(v.Name, argv[1])) verb = &v;
  if (!verb) {
    // The unknown name is converted with TextToUtf8 before printing, as the other messages here
    // are.
    std::fprintf(stderr, "mrvform: unknown verb \"%s\"\n", TextToUtf8(argv[1]).c_str());
    Usage(stderr);
    return 2;
  }
  try {
    // Run gets only the arguments after the verb, and its return value is the process's exit
    // status.
    return verb->Run(TArgs(argv + 2, argv + argc));
  } catch (const EUsage& e) {
    std::fprintf(stderr, "mrvform %s: %s\nusage: mrvform %s %s\n", verb->Name, TextToUtf8(e.Message()).c_str(),
                 verb->Name, verb->Arguments);
    return 2;
  } catch (const Exception& e) {
    std::fprintf(stderr, "mrvform: %s\n", TextToUtf8(e.Message()).c_str());
    return 1;
  } catch (const std::exception& e) {
    // what() is printed as it is, without the TextToUtf8 conversion used for Exception messages.
    std::fprintf(stderr, "mrvform: %s\n", e.what());
    return 1;
  }
}
