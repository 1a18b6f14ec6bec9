#pragma once
// Which binary form a description is written in: a description file (the stream behind the
// 16-bit resource header named after the root's class in capitals, as the development
// environment saves one) or the bare stream that a program's resource holds.

enum class TBinaryForm { File, Stream };
