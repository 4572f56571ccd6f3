// A reload of one table (VEXA_FUZZ_TABLE) from a file of any bytes.
#include "fuzzapp.h"
#include "textreaders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    stopIfInsane(TextReaders::reload(fuzzApp(), QStringLiteral(VEXA_FUZZ_TABLE), bytes));
    return 0;
}
