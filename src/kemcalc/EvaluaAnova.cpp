#include "EstudioJson.h"

namespace kem {

EstudioEvaluado EvaluaAnova(const RegistroJson&, const Criterios*)
{
    FallaKemcalc(QStringLiteral("unsupported method"));
}

} // namespace kem
