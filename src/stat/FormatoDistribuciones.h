#pragma once

// Layout of the distribution data files, shared by the readers and the tool that writes the files.
// Records are fixed-length lines ended by CR LF; positions are 1-based characters.
namespace kem::formato {

// SCacnt.VDK: normal areas. Records 1..40 are z = 0.0 .. 3.9 in hundredths; records 41..43 are
// z = 4, 5, 6 in tenths, stored as (area - 0.4999) x 10000.
constexpr int kLargoNormal = 94; // 92 characters and CR LF
constexpr int kTextoNormal = 92;
constexpr int kRegistrosNormal = 43;
constexpr int kRegistrosCentesimas = 40;
constexpr int kAnchoZ = 4;     // characters 1..4: z
constexpr int kAnchoCampo = 8; // field k (0..10) occupies characters 5 + 8k .. 12 + 8k, blank first
constexpr int kCamposNormal = 11;
constexpr double kBaseDecimas = 0.4999;
constexpr double kEscalaDecimas = 10000;
// The reader cuts field k from character 6 + 8k, 8 characters.
constexpr int InicioCampoNormal(int k)
{
    return 5 + kAnchoCampo * k;
}

// F975.VDK and F025.VDK: record r (2..51) is df1 = 2 (r - 1); the value for df2 = 2j (j = 1..50) is the
// 7 characters from character 1 + 8j. Characters 1..8 and record 1 are labels, never read.
constexpr int kLargoF = 409; // 407 characters and CR LF
constexpr int kTextoF = 407;
constexpr int kRegistrosF = 51;
constexpr int kAnchoValorF = 7;
constexpr int kGradosMin = 2;
constexpr int kGradosMax = 100;
constexpr int InicioCampoF(int j)
{
    return 1 + 8 * j;
}

} // namespace kem::formato
