// A small x86-64 assembler for the machine code of compiled formulas: the integer, SSE and x87
// instructions that the code generator needs, labels, and a pool of constants placed after the
// code and addressed relative to the instruction pointer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace surflix::evaluation::x86 {

enum Register : std::uint8_t { rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8, r9, r10, r11, r12, r13, r14, r15 };

// [base + index * scale + displacement], or a constant of the pool.
struct Memory {
    Register base = rax;
    Register index = rsp; // rsp: no index
    int scale = 1;
    std::int32_t displacement = 0;
    int constant = -1; // an entry of the constant pool
};

constexpr Memory at(Register base, std::int32_t displacement = 0)
{
    return {base, rsp, 1, displacement, -1};
}

constexpr Memory at(Register base, Register index, int scale, std::int32_t displacement = 0)
{
    return {base, index, scale, displacement, -1};
}

// Conditions of conditional jumps, as encoded in 0F 80+cc.
enum Condition : std::uint8_t {
    below = 0x2,
    aboveOrEqual = 0x3,
    equal = 0x4,
    notEqual = 0x5,
    belowOrEqual = 0x6,
    above = 0x7,
    parity = 0xA,
    less = 0xC,
    greaterOrEqual = 0xD,
};

// An x87 operation on st(0) and a second operand: st0 op operand, or operand op st0 when reversed.
enum class X87Operation { add, subtract, multiply, divide };

struct Label {
    int id = -1;
};

class Assembler {
public:
    Label newLabel();
    void bind(Label label);

    // Integer instructions (64-bit unless named otherwise).
    void push(Register r);
    void pop(Register r);
    void ret();
    void addImmediate(Register r, std::int32_t value);
    void subtractImmediate(Register r, std::int32_t value);
    void load(Register destination, Memory source);
    void store(Memory destination, Register source);
    void loadAddress(Register destination, Memory source);
    void moveImmediate(Register destination, std::uint64_t value);
    void moveImmediate32(Register destination, std::int32_t value);
    void store32(Memory destination, Register source);
    void storeImmediate32(Memory destination, std::int32_t value);
    void load32(Register destination, Memory source);
    void subtract(Register a, Register b);
    void compare(Register a, Register b);
    void shiftLeftOne(Register r);
    void andImmediate32(Register r, std::int32_t value);
    void subtractImmediate32(Register r, std::int32_t value);
    void compareImmediate32(Register r, std::int32_t value);
    void zero32(Register r);
    void test32(Register a, Register b);
    void compare(Register a, Memory b);
    void increment(Register r);
    void call(Register target);
    void jump(Label target);
    void jumpIf(Condition condition, Label target);

    // SSE on doubles.
    void loadDouble(int xmm, Memory source);
    void storeDouble(Memory destination, int xmm);
    void moveFromDouble(Register destination, int xmm); // movq: the bits of the double
    void multiplyDoubles(int a, int b);                  // mulsd: a = a · b
    void multiplyDouble(int xmm, Memory factor);         // mulsd: xmm = xmm · factor
    void squareRootDouble(int xmm);
    void zeroDouble(int xmm);
    void compareDoubles(int a, int b); // ucomisd

    // x87.
    void fldDouble(Memory source);
    void fldExtended(Memory source);
    void fstpDouble(Memory destination);
    void fstpExtended(Memory destination);
    void fldRegister(int i); // fld st(i)
    void fldz();
    void fabs();
    void fmulSquare(); // st(0) = st(0) · st(0)
    void fstpRegister(int i);       // fstp st(i)
    void fucomip(int i);            // compares st(0) with st(i) into the flags and pops
    void operateWithDouble(X87Operation op, bool reversed, Memory operand);
    // st(1) op st(0), or st(0) op st(1) when reversed, into st(1), then pops.
    void operateAndPop(X87Operation op, bool reversed);

    // A constant of the pool, as an operand of any instruction above.
    Memory extendedConstant(long double value);
    Memory doubleConstant(double value);

    // The finished code, the pool after it; all labels must be bound.
    std::vector<std::uint8_t> finish();

private:
    void byte(std::uint8_t b);
    void int32(std::int32_t v);
    void rex(bool wide, int reg, const Memory* memory, int rm);
    void modrm(int reg, Memory memory);
    void instruction(std::initializer_list<std::uint8_t> prefixes, bool wide, std::initializer_list<std::uint8_t> opcode,
                     int reg, Memory memory);
    void registerInstruction(bool wide, std::initializer_list<std::uint8_t> opcode, int reg, int rm);
    int addConstant(const void* bytes, int size);

    struct Fixup {
        int at;     // where the 32-bit displacement is
        int target; // label id, or constant index
        bool constant;
    };

    std::vector<std::uint8_t> code_;
    std::vector<int> labels_; // offset of each label, -1 until bound
    std::vector<Fixup> fixups_;
    std::vector<std::vector<std::uint8_t>> constants_;
};

} // namespace surflix::evaluation::x86
