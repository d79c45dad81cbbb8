#include "X87Registers.h"

#include <cassert>
#include <cstddef>

namespace surflix::evaluation {

void X87Registers::nameTop(int slot)
{
    assert(!slots_.empty() && slot >= 0);
    slots_.back() = slot;
}

int X87Registers::popSlot()
{
    assert(!slots_.empty());
    const int slot = slots_.back();
    assert(slot != operand);
    slots_.pop_back();
    return slot;
}

void X87Registers::drop(int registers)
{
    assert(registers >= 0 && registers <= size());
    slots_.resize(slots_.size() - static_cast<std::size_t>(registers));
}

} // namespace surflix::evaluation
