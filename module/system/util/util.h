#pragma once
// Shared text, number, path, file-listing and tokenizer helpers, and two clock shortcuts. They
// keep no state. Texts are UTF-8 byte strings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Util {

// Character classes: each takes a byte value (a char, signed or not, or an unsigned char as int)
// and returns 1 or 0; values outside the byte range give 0.
int IsAlpha(int c);    // ASCII letters
int IsDigit(int c);    // "0" to "9"
int IsAlnum(int c);    // letters and digits
int IsLeadByte(int c); // the first byte of a multi-byte UTF-8 character (0xC2 to 0xF4)
int IsGraph(int c);    // printable characters other than space
int IsSpace(int c);    // space, tab, line feed, vertical tab, form feed, carriage return

// Copies length bytes from source to destination (the ranges must not overlap); returns length.
std::size_t CopyBytes(void* destination, const void* source, std::size_t length);
// 0 when the first length bytes agree, else -1 or 1 as the first differing byte of a is below or
// above that of b (compared unsigned).
int CompareBytes(const void* a, const void* b, std::size_t length);
// Stores the low byte of value into length bytes at destination.
void FillBytes(void* destination, int value, std::size_t length);
// Zeroes length bytes at destination in a way the compiler keeps even when the bytes are never
// read again: for secrets (passwords) that must not outlive their use.
void Wipe(void* destination, std::size_t length);

// Whether every bit of mask is set in value.
bool HasAllBits(std::uint32_t value, std::uint32_t mask);
float MinFloat(float a, float b);
float MaxFloat(float a, float b);
std::uint32_t MaxUnsigned(std::uint32_t a, std::uint32_t b);

// atoi of the text: leading white space, optional sign, decimal digits; 0 when there are none.
int ToInt(const std::string& text);
// ToInt with a number outside the int range kept at the range's nearer end instead of wrapping.
int ToIntClamped(const std::string& text);
// The hexadecimal number at the text's start ("%x": optional blanks, sign and "0x"); 0 when the
// text does not begin with one.
std::uint32_t HexToInt(const std::string& text);
// atof of the text as a float; 0 when there is no number.
float ToFloat(const std::string& text);
// ToFloat limited to high and then to low.
float ToFloatClamped(const std::string& text, float low, float high);
// True when every byte is a decimal digit; the empty text counts as a number.
bool IsNumber(const std::string& text);
// True only for the exact text "true".
bool IsTrue(const std::string& text);
// True when the text contains ':'.
bool HasColon(const std::string& text);
// The number of leading bytes both texts share, minus 1; -1 when either text is empty.
int CommonPrefixLength(const std::string& a, const std::string& b);

// printf-style formatting; the result keeps at most the first 1023 characters.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
// Formats like Format and hands the text to NullLog.
[[gnu::format(printf, 1, 2)]] void FormatDebug(const char* format, ...);
// The release build's log sink: the text is dropped (it reaches only the platform's diagnostic
// hook). A null text is ignored.
void NullLog(const char* text);
void NullLog(const std::string& text);
// The format with the value put in when it holds exactly one well-formed integer conversion (flags,
// then a width, then a precision, of at most three digits together; '#' only with x, X and o) and
// no other ("%%" stays a percent sign); else the format followed by a blank and the value. No
// other format reaches printf.
std::string FormatWithInteger(const std::string& format, std::int32_t value);
// The format with the text put in when it holds exactly one plain "%s" and no other conversion
// ("%%" stays a percent sign); else the format followed by a blank and the text.
std::string FormatWithText(const std::string& format, const std::string& text);
// The value in decimal with "," before every group of three digits from the right.
std::string FormatThousands(std::uint32_t value);

// The longest head of the text within length bytes that ends on a whole UTF-8 character.
std::string CutToCharacters(const std::string& text, std::size_t length);
// The bytes of the character at the offset: a lead byte and the continuation bytes that follow it
// (as many as the lead byte announces and the text holds), else 1; 0 at or past the end.
std::size_t CharacterLengthAt(const std::string& text, std::size_t offset);
// The bytes of the character that ends at the offset (offset > 0): the whole UTF-8 character when
// the bytes before the offset form one, else 1; 0 at the start.
std::size_t CharacterLengthBefore(const std::string& text, std::size_t offset);
// The number of characters of the text: each whole UTF-8 character, and each byte that starts
// none, counts one.
std::size_t CountCharacters(const std::string& text);
// The text's width in cells, as the double-byte code page draws it: an ASCII byte counts 1 and
// any other character (a whole UTF-8 character, or a byte that starts none) 2. A character cut
// short by the end of the text ends the count uncounted.
std::uint32_t CountWidth(const std::string& text);
// The text without its leading and trailing bytes 0x00 to 0x20.
std::string Trim(const std::string& text);
// Whether the text can stand as one argument of a console line: not empty, and no blank, quote or
// control character.
bool IsOneWord(const std::string& text);
// Copies up to the first NUL byte with ASCII letters lower-cased or upper-cased; other bytes,
// UTF-8 characters included, are kept.
std::string ToLower(const std::string& text);
std::string ToUpper(const std::string& text);
// Replaces every occurrence of from by to, left to right, without searching inserted text again;
// an empty from changes nothing.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
// A copy of the text after ReplaceAll with from[i] and to[i] for each i in order; pairs beyond the
// shorter list are not applied.
std::string ReplaceEach(const std::string& text, const std::vector<std::string>& from,
                        const std::vector<std::string>& to);

// Paths: '\' and '/' both separate; nothing checks whether a path exists.
// The path up to and including its last separator; "\" when it has none.
std::string DirectoryOf(const std::string& path);
// The part after the last separator; the whole path when it has none.
std::string FileNameOf(const std::string& path);
// The path up to and including the last separator before its final character (the folder above a
// folder that ends in a separator, the folder of a file); "" for a path shorter than 2 characters,
// "\" when there is no such separator.
std::string ParentDirectoryOf(const std::string& path);
// The part before the last '.'; the whole name when it has none.
std::string StripExtension(const std::string& name);
// The part after the last '.'; "" when it has none.
std::string ExtensionOf(const std::string& name);
// Whether a name given relative to a folder stays inside it: not empty, not absolute (no leading
// separator, no drive) and without a ".." part.
bool StaysInFolder(const std::string& name);
// Whether the path is absolute: a leading '/' or '\' or a drive ("C:").
bool IsAbsolutePath(const std::string& path);
// The path itself when absolute, else the installation root followed by it (relative names are
// taken from the installation, as the loader takes them, never from the current folder).
std::string FromInstallationRoot(const std::string& path);
// The full path of the running executable (at most 1023 characters).
std::string ModulePath();

// Replaces list with the names (without folders) of the entries that match the wildcard pattern,
// in the order found: mode 0 keeps folders only, mode 1 files only, any other mode both. Hidden
// entries, "." and ".." are left out; a pattern that finds nothing gives the empty list.
void ListFiles(std::vector<std::string>& list, int mode, const std::string& pattern);
// ListFiles with the value of the property "DataPath" put in front of the pattern; a relative
// "DataPath" is taken from the installation root (never from the current folder).
void ListDataFiles(std::vector<std::string>& list, int mode, const std::string& pattern);

// Replaces tokens with the tokens of the line. Bytes below 0x80 that are in separators (white space
// when separators is empty) separate tokens; double or single quotes group a token, which loses its
// quotes and is kept even when empty (an unclosed quote takes the rest of the line); "//" outside
// quotes ends the line and drops the token being collected. A token longer than 1023 bytes keeps
// its first 1023.
void Tokenize(const std::string& line, std::vector<std::string>& tokens, const std::string& separators);
// Tokenize with white space as separators.
void TokenizeLine(const std::string& line, std::vector<std::string>& tokens);
// Appends to fields the fields of the text between bytes in delimiters (white space when
// delimiters is empty); empty fields are kept, so the text gives one field more than it has
// delimiters. No quoting, comments or trimming.
void Split(const std::string& text, std::vector<std::string>& fields, const std::string& delimiters);

} // namespace Util

namespace Clock {

// The frame clock's game time and raw time readings in milliseconds; 0 while no clock exists.
std::uint32_t GameTime();
std::uint32_t RawTime();
// The frame clock's server time at its last update in milliseconds; 0 while no clock exists.
std::uint32_t ServerTime();

} // namespace Clock
