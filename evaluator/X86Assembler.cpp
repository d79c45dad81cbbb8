/*
 * Encodes x86-64 integer, scalar SSE2 and x87 instructions as bytes appended to one growing
 * buffer. Memory operands go through instruction() and modrm(), register operands mostly through
 * registerInstruction(), and both paths share rex(). Jumps and constant reads are emitted with a
 * zero displacement and a fixup, because label positions and the start of the constant pool are
 * not known yet. finish() patches these fixups and appends the pool, so it comes last, once, after
 * every label used by a jump has been bound.
 */
#include "X86Assembler.h"

#include <cassert>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace surflix::evaluation::x86 {
namespace {

// An index field of 4 without the REX.X bit means "no index", so rsp can never be an index
// register and its number is free as the marker.
constexpr int noIndex = rsp;
constexpr int poolEntrySize = 16;

bool fitsByte(std::int32_t v)
{
    return v >= -128 && v <= 127;
}

int scaleBits(int scale)
{
    switch (scale) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        assert(scale == 8);
        return 3;
    }
}

// The /digit of DC (memory) forms, and the base of DE (register and pop) forms with st(1).
int memoryDigit(X87Operation op, bool reversed)
{
    switch (op) {
    case X87Operation::add:
        return 0;
    case X87Operation::multiply:
        return 1;
    case X87Operation::subtract:
        return reversed ? 5 : 4;
    default:
        return reversed ? 7 : 6;
    }
}

// With 7 pushed first and 2 on top of it, subtraction by E9 leaves 5 and the reversed E1 leaves
// -5.
std::uint8_t popOpcode(X87Operation op, bool reversed)
{
    // DE E8+i is st(i) − st(0) and DE E0+i is st(0) − st(i); likewise F8 and F0 for division.
    switch (op) {
    case X87Operation::add:
        return 0xC1;
    case X87Operation::multiply:
        return 0xC9;
    case X87Operation::subtract:
        return reversed ? 0xE1 : 0xE9;
    default:
        return reversed ? 0xF1 : 0xF9;
    }
}

} // namespace

// The -1 marks a label that has no position yet; finish() asserts that none is still in this state
// when a jump refers to it.
Label Assembler::newLabel()
{
    labels_.push_back(-1);
    return {static_cast<int>(labels_.size()) - 1};
}

void Assembler::bind(Label label)
{
    labels_[static_cast<std::size_t>(label.id)] = static_cast<int>(code_.size());
}

void Assembler::byte(std::uint8_t b)
{
    code_.push_back(b);
}

// Host byte order is the order the instruction needs, since x86 is little-endian.
void Assembler::int32(std::int32_t v)
{
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    code_.insert(code_.end(), bytes, bytes + 4);
}

// Supplies the fourth bit of register numbers 8 to 15, which ModRM and SIB have no room for, and
// the 64-bit operand flag. Example: wide with reg 9 and rm 0 gives 8 | 4, so the byte 0x4C. A pool
// operand has neither base nor index, so those bits stay clear.
void Assembler::rex(bool wide, int reg, const Memory* memory, int rm)
{
    int bits = (wide ? 8 : 0) | ((reg >> 3) << 2);
    if (memory != nullptr) {
        if (memory->constant < 0)
            bits |= ((memory->index >> 3) << 1) | (memory->base >> 3);
    } else {
        bits |= rm >> 3;
    }
    if (bits != 0)
        byte(static_cast<std::uint8_t>(0x40 | bits));
}

void Assembler::modrm(int reg, Memory memory)
{
    const int r = (reg & 7) << 3;
    if (memory.constant >= 0) {
        // RIP-relative: the displacement ends every instruction that addresses the pool.
        byte(static_cast<std::uint8_t>(r | 5));
        fixups_.push_back({static_cast<int>(code_.size()), memory.constant, true});
        int32(0);
        return;
    }
    const int base = memory.base & 7;
    const bool hasIndex = memory.index != noIndex;
    // Base 5 (rbp, and r13 by its low bits) with mod 0 would mean an address without that base, so
    // a zero displacement is still written as one byte for them.
    const int mod = memory.displacement == 0 && base != 5 ? 0 : fitsByte(memory.displacement) ? 1 : 2;
    // A base of 4 in ModRM (rsp or r12) announces a SIB byte, so these bases need one even without
    // an index. Example: rsp + 8 with scale 1 and reg 0 becomes 44 24 08.
    if (hasIndex || base == 4) {
        byte(static_cast<std::uint8_t>((mod << 6) | r | 4));
        const int index = hasIndex ? (memory.index & 7) : 4;
        byte(static_cast<std::uint8_t>((scaleBits(memory.scale) << 6) | (index << 3) | base));
    } else {
        byte(static_cast<std::uint8_t>((mod << 6) | r | base));
    }
    if (mod == 1)
        byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(memory.displacement)));
    else if (mod == 2)
        int32(memory.displacement);
}

// Mandatory prefixes such as F2 go before REX, because a REX byte counts only when the opcode
// follows it directly. Callers of registerInstruction() emit their prefix first for the same
// reason.
void Assembler::instruction(std::initializer_list<std::uint8_t> prefixes, bool wide,
                            std::initializer_list<std::uint8_t> opcode, int reg, Memory memory)
{
    for (std::uint8_t p : prefixes)
        byte(p);
    rex(wide, reg, &memory, 0);
    for (std::uint8_t o : opcode)
        byte(o);
    modrm(reg, memory);
}

void Assembler::registerInstruction(bool wide, std::initializer_list<std::uint8_t> opcode, int reg, int rm)
{
    rex(wide, reg, nullptr, rm);
    for (std::uint8_t o : opcode)
        byte(o);
    byte(static_cast<std::uint8_t>(0xC0 | ((reg & 7) << 3) | (rm & 7)));
}

void Assembler::push(Register r)
{
    rex(false, 0, nullptr, r);
    byte(static_cast<std::uint8_t>(0x50 | (r & 7)));
}

void Assembler::pop(Register r)
{
    rex(false, 0, nullptr, r);
    byte(static_cast<std::uint8_t>(0x58 | (r & 7)));
}

void Assembler::ret()
{
    byte(0xC3);
}

// The immediate is sign-extended to 64 bits, so negative values work.
void Assembler::addImmediate(Register r, std::int32_t value)
{
    registerInstruction(true, {0x81}, 0, r);
    int32(value);
}

void Assembler::subtractImmediate(Register r, std::int32_t value)
{
    registerInstruction(true, {0x81}, 5, r);
    int32(value);
}

void Assembler::load(Register destination, Memory source)
{
    instruction({}, true, {0x8B}, destination, source);
}

void Assembler::store(Memory destination, Register source)
{
    instruction({}, true, {0x89}, source, destination);
}

void Assembler::loadAddress(Register destination, Memory source)
{
    instruction({}, true, {0x8D}, destination, source);
}

// Carries a full 64-bit immediate, enough for any absolute address, such as one passed on to
// call().
void Assembler::moveImmediate(Register destination, std::uint64_t value)
{
    rex(true, 0, nullptr, destination);
    byte(static_cast<std::uint8_t>(0xB8 | (destination & 7)));
    std::uint8_t bytes[8];
    std::memcpy(bytes, &value, 8);
    code_.insert(code_.end(), bytes, bytes + 8);
}

// Writing a 32-bit register clears its upper half, so -1 becomes 0x00000000FFFFFFFF and not a
// 64-bit -1.
void Assembler::moveImmediate32(Register destination, std::int32_t value)
{
    rex(false, 0, nullptr, destination);
    byte(static_cast<std::uint8_t>(0xB8 | (destination & 7)));
    int32(value);
}

void Assembler::store32(Memory destination, Register source)
{
    instruction({}, false, {0x89}, source, destination);
}

void Assembler::storeImmediate32(Memory destination, std::int32_t value)
{
    assert(destination.constant < 0); // the immediate would follow a pool displacement
    instruction({}, false, {0xC7}, 0, destination);
    int32(value);
}

void Assembler::load32(Register destination, Memory source)
{
    instruction({}, false, {0x8B}, destination, source);
}

// Opcode 29 subtracts the reg field from the rm field, hence the swapped arguments: a becomes a -
// b.
void Assembler::subtract(Register a, Register b)
{
    registerInstruction(true, {0x29}, b, a);
}

void Assembler::compare(Register a, Register b)
{
    registerInstruction(true, {0x39}, b, a);
}

void Assembler::shiftLeftOne(Register r)
{
    registerInstruction(true, {0xD1}, 4, r);
}

void Assembler::andImmediate32(Register r, std::int32_t value)
{
    registerInstruction(false, {0x81}, 4, r);
    int32(value);
}

void Assembler::subtractImmediate32(Register r, std::int32_t value)
{
    registerInstruction(false, {0x81}, 5, r);
    int32(value);
}

void Assembler::compareImmediate32(Register r, std::int32_t value)
{
    registerInstruction(false, {0x81}, 7, r);
    int32(value);
}

// Clears all 64 bits, but also overwrites the flags, so it must not stand between a comparison and
// its jumpIf().
void Assembler::zero32(Register r)
{
    registerInstruction(false, {0x31}, r, r);
}

void Assembler::test32(Register a, Register b)
{
    registerInstruction(false, {0x85}, b, a);
}

// Opcode 3B takes the memory operand on the right, so the flags describe a - b as in the register
// overload.
void Assembler::compare(Register a, Memory b)
{
    instruction({}, true, {0x3B}, a, b);
}

void Assembler::increment(Register r)
{
    registerInstruction(true, {0xFF}, 0, r);
}

void Assembler::call(Register target)
{
    registerInstruction(false, {0xFF}, 2, target);
}

// The four-byte form is used at any distance, so instruction lengths never depend on labels and
// recorded offsets stay valid.
void Assembler::jump(Label target)
{
    byte(0xE9);
    fixups_.push_back({static_cast<int>(code_.size()), target.id, false});
    int32(0);
}

void Assembler::jumpIf(Condition condition, Label target)
{
    byte(0x0F);
    byte(static_cast<std::uint8_t>(0x80 | condition));
    fixups_.push_back({static_cast<int>(code_.size()), target.id, false});
    int32(0);
}

void Assembler::loadDouble(int xmm, Memory source)
{
    instruction({0xF2}, false, {0x0F, 0x10}, xmm, source);
}

void Assembler::storeDouble(Memory destination, int xmm)
{
    instruction({0xF2}, false, {0x0F, 0x11}, xmm, destination);
}

// Copies the 64 bits unchanged, without converting to an integer. The xmm register sits in the reg
// field although it is the source.
void Assembler::moveFromDouble(Register destination, int xmm)
{
    byte(0x66);
    registerInstruction(true, {0x0F, 0x7E}, xmm, destination);
}

void Assembler::multiplyDoubles(int a, int b)
{
    byte(0xF2);
    registerInstruction(false, {0x0F, 0x59}, a, b);
}

void Assembler::multiplyDouble(int xmm, Memory factor)
{
    instruction({0xF2}, false, {0x0F, 0x59}, xmm, factor);
}

void Assembler::squareRootDouble(int xmm)
{
    byte(0xF2);
    registerInstruction(false, {0x0F, 0x51}, xmm, xmm);
}

void Assembler::zeroDouble(int xmm)
{
    byte(0x66);
    registerInstruction(false, {0x0F, 0x57}, xmm, xmm);
}

// Sets the flags as an unsigned comparison does, so above and below conditions apply, not greater
// and less. A NaN sets zero, carry and parity together, and so looks equal and below unless parity
// is tested.
void Assembler::compareDoubles(int a, int b)
{
    byte(0x66);
    registerInstruction(false, {0x0F, 0x2E}, a, b);
}

void Assembler::fldDouble(Memory source)
{
    instruction({}, false, {0xDD}, 0, source);
}

void Assembler::fldExtended(Memory source)
{
    instruction({}, false, {0xDB}, 5, source);
}

void Assembler::fstpDouble(Memory destination)
{
    instruction({}, false, {0xDD}, 3, destination);
}

// Writes ten bytes and pops; the padding of a 16-byte long double is left as it was.
void Assembler::fstpExtended(Memory destination)
{
    instruction({}, false, {0xDB}, 7, destination);
}

// The index counts from the top before the push, so 0 duplicates the top.
void Assembler::fldRegister(int i)
{
    byte(0xD9);
    byte(static_cast<std::uint8_t>(0xC0 + i));
}

void Assembler::fldz()
{
    byte(0xD9);
    byte(0xEE);
}

void Assembler::fabs()
{
    byte(0xD9);
    byte(0xE1);
}

void Assembler::fmulSquare()
{
    byte(0xD8);
    byte(0xC8);
}

// Copies the top into st(i), then pops: 0 just discards the top, 1 drops the value beneath it.
void Assembler::fstpRegister(int i)
{
    byte(0xDD);
    byte(static_cast<std::uint8_t>(0xD8 + i));
}

// Sets the processor flags like compareDoubles() and pops only st(0); the other operand stays on
// the stack.
void Assembler::fucomip(int i)
{
    byte(0xDF);
    byte(static_cast<std::uint8_t>(0xE8 + i));
}

void Assembler::operateWithDouble(X87Operation op, bool reversed, Memory operand)
{
    instruction({}, false, {0xDC}, memoryDigit(op, reversed), operand);
}

void Assembler::operateAndPop(X87Operation op, bool reversed)
{
    byte(0xDE);
    byte(popOpcode(op, reversed));
}

// Entries are compared as bytes, so 0.0 and -0.0 stay distinct, and zero padding keeps the unused
// tail from affecting the match. The size must not exceed 16.
int Assembler::addConstant(const void* bytes, int size)
{
    std::vector<std::uint8_t> entry(poolEntrySize, 0);
    std::memcpy(entry.data(), bytes, static_cast<std::size_t>(size));
    for (std::size_t k = 0; k < constants_.size(); ++k) {
        if (constants_[k] == entry)
            return static_cast<int>(k);
    }
    constants_.push_back(entry);
    return static_cast<int>(constants_.size()) - 1;
}

Memory Assembler::extendedConstant(long double value)
{
    Memory m;
    // Only ten bytes of an extended value carry data; the padding after them may hold anything and
    // would defeat the search for duplicates.
    m.constant = addConstant(&value, 10);
    return m;
}

Memory Assembler::doubleConstant(double value)
{
    Memory m;
    m.constant = addConstant(&value, 8);
    return m;
}

std::vector<std::uint8_t> Assembler::finish()
{
    // Pads to a multiple of 16 so that pool entries are aligned relative to the start of the code.
    while (code_.size() % poolEntrySize != 0)
        byte(0xCC);
    const int pool = static_cast<int>(code_.size());
    for (const Fixup& fixup : fixups_) {
        const int target = fixup.constant ? pool + fixup.target * poolEntrySize
                                          : labels_[static_cast<std::size_t>(fixup.target)];
        assert(target >= 0);
        // Displacements count from the end of the instruction, which is the end of the four-byte
        // field itself. Example: 45 bytes of code are padded to 48, entry 2 lies at 80, and a
        // field at 10 receives 80 - 14 = 66.
        const std::int32_t displacement = target - (fixup.at + 4);
        std::memcpy(&code_[static_cast<std::size_t>(fixup.at)], &displacement, 4);
    }
    for (const auto& entry : constants_)
        code_.insert(code_.end(), entry.begin(), entry.end());
    return std::move(code_);
}

} // namespace surflix::evaluation::x86
