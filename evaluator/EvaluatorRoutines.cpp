#include "evaluate.h"

#include <cstring>
#include <limits>

// call = FUNCTION "(" ...: whether `text` opens with this function name and its "(".
int isfunction(const char* name, const char* text)
{
    std::size_t i = 0;
    // Stops at the first difference, so a shorter text is never read past its end.
    for (; name[i] != '\0'; ++i) {
        if (text[i] != name[i])
            return 0;
    }
    return text[i] == '(' ? 1 : 0;
}

long double factorial(int n)
{
    // 1754! is the largest finite product in extended precision.
    if (n >= 1755)
        return std::numeric_limits<long double>::infinity();
    long double product = 1;
    for (int k = 1; k <= n; ++k)
        product *= k;
    return product;
}

char* substring(char* dst, const char* src, int from, int count)
{
    if (count <= 0) {
        dst[0] = '\0';
        return dst;
    }
    std::memcpy(dst, src + from, static_cast<std::size_t>(count));
    dst[count] = '\0';
    return dst;
}
