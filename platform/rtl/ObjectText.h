// Converters between the text form and the binary form of the component
// stream, with and without the resource header, and the test that tells
// the two forms apart by their first bytes.
//
// Text form, as written by ObjectBinaryToText:
//   object Name: TClass            ("inherited" / "inline"; " [n]" child position)
//     Prop = 12                    integers: the smallest of int8/16/32, else int64
//     Prop = 1.500000000000000000  extended; suffixes: 1.5s single, 1.5x double,
//                                  1.5c currency, 1.5d date
//     Prop = 'It'#39's'            strings: quoted runs and #nnn character codes,
//       'long text ...' +          longer than 64 characters: 64-character pieces
//       'rest'                     joined by " +" on following lines
//     Prop = alClient              identifiers (dotted: Form1.Button1); False, True,
//                                  nil and Null are their own value types
//     Prop = [akLeft, akTop]       sets
//     Prop = (                     lists; the parenthesis closes after the last item
//       'a'
//       'b')
//     Prop = {                     binary data, 64 hexadecimal digits a line
//       0A0B...}
//     Prop = <                     collections ("item [n]" with an order value)
//       item
//         Width = 5
//       end>
//     object Child: TClass ... end
//   end
//
// String types. In text, a quoted run holds raw bytes and #nnn is a UTF-16
// code. A string with a code above 127 is wide (vaWString), as the
// platform's converter writes it; else a string whose raw bytes include
// non-ASCII bytes that form valid UTF-8 is vaUTF8String; else it is
// single-byte text in the Windows-1252 code page: vaString up to 255 bytes,
// vaLString beyond. Writing text, single-byte strings keep their bytes raw,
// wide strings give every character above 127 as #nnn, and UTF-8 strings
// keep their non-ASCII characters as raw UTF-8, so each comes back as the
// type it was (a wide or UTF-8 string of plain ASCII comes back as vaString).
#pragma once

#include "platform/rtl/Types.h"

class TStream;

enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText };

// Looks at the first bytes from the stream's position (which is kept):
// 0xFF or "TPF0" is binary; tab, vertical tab, carriage return, space, "I",
// "O", "i" or "o" is text; anything else (a line feed, an empty stream) is
// unknown.
TStreamOriginalFormat TestStreamFormat(TStream& stream);

// Converts one object of text from input's position into "TPF0" and the
// object on output. The input is left after the object's final "end" and the
// blanks that follow. Syntax errors raise EParserError "<what> on line <n>".
void ObjectTextToBinary(TStream& input, TStream& output);
// Converts "TPF0" and one object from input's position into text. The input
// is left after the object. Malformed input raises EReadError.
void ObjectBinaryToText(TStream& input, TStream& output);
// The same with the resource header: reading checks it ("Invalid stream
// format"), writing puts it in front with the root's class name and patches
// its size.
void ObjectResourceToText(TStream& input, TStream& output);
void ObjectTextToResource(TStream& input, TStream& output);

// Reads a form stream in either encoding (text, or binary with the resource
// header) and writes the bare binary component stream. Raises EReadError
// "Unsupported resource format" when the first bytes are neither, and
// "Invalid stream format" for binary without the resource header.
void ObjectFormToBinary(TStream& input, TStream& output);
