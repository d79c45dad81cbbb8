// Which value each x87 register holds while machine code is generated: the generator's
// bookkeeping of the register stack, apart from the instructions that move the values, which the
// generator emits alongside each change recorded here.
#pragma once

#include <vector>

namespace surflix::evaluation {

// The registers in use, counted from the bottom of the stack; the last one is the top, st(0).
// Each holds the value of a slot of the program, or an operand loaded for the next instruction
// alone.
class X87Registers {
public:
    // Values held at once in the eight registers, so that a comparison with zero or a product
    // can always push one more.
    static constexpr int capacity = 6;

    bool empty() const { return slots_.empty(); }
    int size() const { return static_cast<int>(slots_.size()); }
    bool hasRoomFor(int registers) const { return size() + registers <= capacity; }
    bool holdsOnTop(int slot) const { return !slots_.empty() && slots_.back() == slot; }

    // A load pushed an operand.
    void pushOperand() { slots_.push_back(operand); }
    // An instruction left the value of `slot` in the top register.
    void nameTop(int slot);
    // A store popped the top register, which held a slot's value: that slot.
    int popSlot();
    // Instructions popped the top `registers` registers.
    void drop(int registers);
    // The code jumped away for good: nothing stays in the registers.
    void clear() { slots_.clear(); }

private:
    static constexpr int operand = -1;

    std::vector<int> slots_;
};

} // namespace surflix::evaluation
