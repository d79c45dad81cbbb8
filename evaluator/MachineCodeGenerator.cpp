// The machine code of a compiled formula: one function that evaluates the program for every
// sample of a run, shaped like this (the order of the bytes):
//
//   prologue    saves the callee-saved registers that carry the loop (below), keeps the count in
//               the frame's only slot, clears the upper halves of the AVX registers where there
//               are any
//   loop        for each sample i of the count:
//                 each instruction of the program in turn, its operands read from the variables,
//                 the temporaries, the constant pool or the x87 registers; x87 arithmetic leaves
//                 its result in the registers, which are spilled to the temporaries when
//                 X87Registers::capacity of them are in use and before a call; a library
//                 function leaves a double in the temporaries; a test that finds a fault jumps
//                 to that place's stub
//                 the program's result stored to values[i], and code 0 to codes[i]
//   next:       steps to the next sample (a failed sample comes back here)
//   epilogue    restores the registers and returns
//   failed:     out of line from here: stores 0, the value of a failed sample, and jumps to next
//   stubs       one per place that may fault: pops the x87 registers in use there, stores the code
//               and position to codes[i] and positions[i], jumps to failed; and the rare halves
//               of tests (is the other operand zero too?) and of squares that the library's pow
//               decides, which keep the x87 registers aside across the call
//   constants   the pool of extended and double constants, read relative to the code
//
// The temporaries hold four 16-byte places per instruction (its result, two scratch values, and
// what a remembered library call keeps), then room for the x87 registers kept aside by a stub.
//
// The generator below reads in that order too: the frame, the instructions, where values are
// (X87Registers keeps the books of the register stack), the fault stubs, the library calls.
#include "MachineCodeGenerator.h"

#include "FormulaOperations.h"
#include "LibrarySquare.h"
#include "MachineAssembler.h"
#include "MachineConstantPool.h"
#include "X87Registers.h"

#include <xbyak/xbyak_util.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

namespace surflix::evaluation {
namespace {

using Xbyak::Address;
using Xbyak::Label;
using Xbyak::Reg64;
using Xbyak::util::dword;
using Xbyak::util::ptr;
using Xbyak::util::qword;
using Xbyak::util::rip;
namespace x86 = Xbyak::util;

// Registers that live through the whole loop (all callee-saved, so calls keep them).
const Reg64 sample = x86::rbx;      // i
const Reg64 temporaries = x86::r12; // MachineArguments::temporaries
const Reg64 variables = x86::r13;   // MachineArguments::variables
const Reg64 valueOut = x86::r14;    // &values[i]
const Reg64 codes = x86::r15;       // MachineArguments::codes
const Reg64 positions = x86::rbp;   // MachineArguments::positions
// The count stays in the only slot of the stack frame.
const Address count = qword[x86::rsp];

// The code and position of sample i.
const Address sampleCode = dword[codes + sample * 4];
const Address samplePosition = dword[positions + sample * 4];

// Each instruction owns four extended temporaries: its result, two scratch values, and what a
// library call remembers (its last argument and value, and whether there was one).
constexpr int temporariesPerInstruction = 4;
constexpr int temporarySize = 16;

// The functions whose body is the shared C++ arithmetic, called with pointers to extended values;
// they return the fault code, found after the "(".
int functionInto(int function, const long double* argument, long double* result)
{
    const Outcome outcome = applyFunction(function, *argument);
    *result = outcome.value;
    return outcome.code;
}

template <class Function>
std::uint64_t address(Function* function)
{
    return reinterpret_cast<std::uint64_t>(function);
}

// The math-library functions that take and return a double and refuse nothing but negative
// arguments (refused before the call where `testsSign`).
struct LibraryFunction {
    double (*function)(double);
    bool testsSign;
};

bool libraryFunction(int function, LibraryFunction& library)
{
    switch (function) {
    case Sin:
        library = {static_cast<double (*)(double)>(std::sin), false};
        return true;
    case Cos:
        library = {static_cast<double (*)(double)>(std::cos), false};
        return true;
    case Exp:
        library = {static_cast<double (*)(double)>(std::exp), false};
        return true;
    case Ln:
        library = {static_cast<double (*)(double)>(std::log), true};
        return true;
    case Log10:
        library = {static_cast<double (*)(double)>(std::log10), true};
        return true;
    default:
        return false;
    }
}

// st(0) op a double in memory, or that double op st(0) when reversed, into st(0).
void operateWithDouble(MachineAssembler& a, int op, bool reversed, const Address& operand)
{
    switch (op) {
    case Add:
        a.fadd(operand);
        return;
    case Subtract:
        reversed ? a.fsubr(operand) : a.fsub(operand);
        return;
    case Multiply:
        a.fmul(operand);
        return;
    default:
        reversed ? a.fdivr(operand) : a.fdiv(operand);
    }
}

// st(1) op st(0), or st(0) op st(1) when reversed, into st(1), then pops.
void operateAndPop(MachineAssembler& a, int op, bool reversed)
{
    switch (op) {
    case Add:
        a.faddp(x86::st1);
        return;
    case Subtract:
        reversed ? a.fsubrp(x86::st1) : a.fsubp(x86::st1);
        return;
    case Multiply:
        a.fmulp(x86::st1);
        return;
    default:
        reversed ? a.fdivrp(x86::st1) : a.fdivp(x86::st1);
    }
}

bool exactDouble(long double v)
{
    const long double rounded = static_cast<double>(v);
    return std::memcmp(&rounded, &v, 10) == 0;
}

// Where a value is while the code runs.
enum class Where { x87, extended, doubleValue, variable, constant };

struct Value {
    Where where = Where::constant;
    int offset = 0;        // extended, doubleValue: within the temporaries
    int variable = 0;      // variable
    long double value = 0; // constant
};

class Generator {
public:
    explicit Generator(const Program& program) : program_(program), slots_(static_cast<std::size_t>(program.slotCount)) {}

    std::vector<std::uint8_t> generate()
    {
        prologue();
        Label& loop = a_.newLabel();
        Label& done = a_.newLabel();

        a_.cmp(sample, count);
        a_.jge(done);
        a_.L(loop);
        for (std::size_t k = 0; k < program_.instructions.size(); ++k) {
            const Instruction& instruction = program_.instructions[k];
            translate(instruction, static_cast<int>(k));
            if (instruction.kept >= 0)
                keep(instruction);
        }
        if (program_.result) {
            push(*program_.result);
            a_.fstpExtended(ptr[valueOut]);
            x87_.drop(1);
            a_.mov(sampleCode, 0);
        }
        assert(x87_.empty());
        a_.L(next_);
        a_.add(valueOut, temporarySize);
        a_.inc(sample);
        a_.cmp(sample, count);
        a_.jl(loop);
        a_.L(done);
        epilogue();

        // A failed sample is worth 0, as evaluate returns it.
        a_.L(failed_);
        a_.fldz();
        a_.fstpExtended(ptr[valueOut]);
        a_.jmp(next_);
        for (const auto& outOfLine : outOfLine_)
            outOfLine();
        pool_.place(a_);
        // Functions are called by their absolute addresses, everything else relative.
        return a_.bytes();
    }

private:
    // The frame around the loop.

    void prologue()
    {
        for (const Reg64& r : {x86::rbx, x86::rbp, x86::r12, x86::r13, x86::r14, x86::r15})
            a_.push(r);
        a_.sub(x86::rsp, 8); // the count's slot, which also aligns calls to 16 bytes
        // A caller's vectorised code may have left the upper halves of the AVX registers in use;
        // until they are cleared, the math library's functions run many times slower.
        static const bool hasAvx = Xbyak::util::Cpu().has(Xbyak::util::Cpu::tAVX);
        if (hasAvx)
            a_.vzeroupper();
        const auto argument = [](std::size_t offset) { return qword[x86::rdi + offset]; };
        a_.mov(x86::rax, argument(offsetof(MachineArguments, count)));
        a_.mov(count, x86::rax);
        a_.mov(variables, argument(offsetof(MachineArguments, variables)));
        a_.mov(valueOut, argument(offsetof(MachineArguments, values)));
        a_.mov(codes, argument(offsetof(MachineArguments, codes)));
        a_.mov(positions, argument(offsetof(MachineArguments, positions)));
        a_.mov(temporaries, argument(offsetof(MachineArguments, temporaries)));
        a_.xor_(sample.cvt32(), sample.cvt32());
    }

    void epilogue()
    {
        a_.add(x86::rsp, 8);
        for (const Reg64& r : {x86::r15, x86::r14, x86::r13, x86::r12, x86::rbp, x86::rbx})
            a_.pop(r);
        a_.ret();
    }

    // The instructions, each translated on its own.

    void translate(const Instruction& instruction, int k)
    {
        switch (instruction.operation) {
        case Operation::combine:
            if (instruction.index == Power)
                power(instruction, k);
            else
                arithmetic(instruction, k);
            return;
        case Operation::square:
            square(instruction, k);
            return;
        case Operation::apply:
            apply(instruction, k);
            return;
        case Operation::fault:
            // Always the last instruction: nothing after it runs.
            a_.jmp(fault(instruction.code, instruction.position));
            x87_.clear();
            return;
        }
    }

    // A result that a repeated text reads again stays in memory, where nothing overwrites it.
    void keep(const Instruction& instruction)
    {
        Value value = slots_[static_cast<std::size_t>(instruction.result)];
        if (value.where == Where::x87) {
            a_.fld(x86::st0);
            a_.fstpExtended(extendedAt(value.offset));
            value.where = Where::extended;
        }
        slots_[static_cast<std::size_t>(instruction.kept)] = value;
    }

    void arithmetic(const Instruction& instruction, int k)
    {
        const Operand& left = instruction.left;
        const Operand& right = instruction.right;
        const int op = instruction.index;
        // A division is tested unless its divisor is a constant that is not zero.
        const bool tested = op == Divide
                            && !(right.source == Source::Constant && !operations::countsAsZero(right.value));
        // With one operand a double in memory, the other goes to the top of the x87 registers
        // and the operation reads the double from memory. Not a variable: the operation would
        // see a signaling NaN that reading the variable makes quiet.
        if (!tested) {
            if (operandInMemory(current(right))) {
                push(left);
                operateWithDouble(a_, op, false, doubleOperand(current(right)));
                resultOnTop(k, instruction.result);
                return;
            }
            if (operandInMemory(current(left))) {
                push(right);
                operateWithDouble(a_, op, true, doubleOperand(current(left)));
                resultOnTop(k, instruction.result);
                return;
            }
        }
        const bool reversed = placeBoth(left, right);
        if (tested) {
            // combine: 0/0 and NaN/NaN are undetermined (at the operator), x/0 a division by
            // zero (after it).
            const int rightFromTop = reversed ? 1 : 0;
            const int leftFromTop = reversed ? 0 : 1;
            Label* const divisorIsZero = &a_.newLabel();
            jumpIfZero(rightFromTop, *divisorIsZero);
            Label* const bothZero = &fault(undetermined, instruction.position);
            Label* const byZero = &fault(divisionByZero, instruction.position + 1);
            outOfLine_.push_back([this, divisorIsZero, leftFromTop, bothZero, byZero] {
                a_.L(*divisorIsZero);
                jumpIfZero(leftFromTop, *bothZero);
                a_.jmp(*byZero);
            });
        }
        operateAndPop(a_, op, reversed);
        x87_.drop(1);
        resultOnTop(k, instruction.result);
    }

    // combine(Power): 0^0, NaN counting as 0, is undetermined; otherwise the library's pow of
    // both operands rounded to double. A constant that is not zero spares the test.
    void power(const Instruction& instruction, int k)
    {
        const Operand& left = instruction.left;
        const Operand& right = instruction.right;
        const auto mayBeZero = [](const Operand& o) {
            return o.source != Source::Constant || operations::countsAsZero(o.value);
        };
        const int base = temporary(k, 1);
        const int exponent = temporary(k, 2);
        if (mayBeZero(left) && mayBeZero(right)) {
            const bool reversed = placeBoth(left, right);
            Label* const exponentIsZero = &a_.newLabel();
            Label* const tested = &a_.newLabel();
            jumpIfZero(reversed ? 1 : 0, *exponentIsZero);
            Label* const bothZero = &fault(undetermined, instruction.position);
            outOfLine_.push_back([this, exponentIsZero, tested, bothZero, leftFromTop = reversed ? 0 : 1] {
                a_.L(*exponentIsZero);
                jumpIfZero(leftFromTop, *bothZero);
                a_.jmp(*tested);
            });
            a_.L(*tested);
            a_.fstp(doubleAt(reversed ? base : exponent));
            a_.fstp(doubleAt(reversed ? exponent : base));
            x87_.drop(2);
            a_.movsd(x86::xmm0, doubleAt(base));
            a_.movsd(x86::xmm1, doubleAt(exponent));
        } else if (isTop(left)) {
            toXmm(left, x86::xmm0, base);
            toXmm(right, x86::xmm1, exponent);
        } else {
            toXmm(right, x86::xmm1, exponent);
            toXmm(left, x86::xmm0, base);
        }
        spillAll();
        callFunction(address(static_cast<double (*)(double, double)>(std::pow)));
        a_.movsd(doubleAt(temporary(k, 0)), x86::xmm0);
        resultInMemory(k, instruction.result, Where::doubleValue);
    }

    // librarySquare: the product of doubles, unless the library's pow must decide.
    void square(const Instruction& instruction, int k)
    {
        const int scratch = temporary(k, 1);
        toXmm(instruction.left, x86::xmm0, scratch);
        Label* const libraryDecides = &a_.newLabel();
        Label* const squared = &a_.newLabel();

        // The magnitude strictly between the bounds, compared as bits without the sign; NaN lies
        // above them, zero below.
        const std::uint64_t smallest = std::bit_cast<std::uint64_t>(square::smallestBase) << 1;
        const std::uint64_t largest = std::bit_cast<std::uint64_t>(square::largestBase) << 1;
        a_.movq(x86::rax, x86::xmm0);
        a_.shl(x86::rax, 1);
        a_.mov(x86::rcx, smallest + 1);
        a_.sub(x86::rax, x86::rcx);
        a_.mov(x86::rcx, largest - smallest - 1);
        a_.cmp(x86::rax, x86::rcx);
        a_.jae(*libraryDecides);

        // The lowest 11 bits of the extended product, too close to the midpoint?
        a_.movsd(doubleAt(scratch), x86::xmm0);
        a_.fld(doubleAt(scratch));
        a_.fmul(x86::st0, x86::st0);
        a_.fstpExtended(extendedAt(scratch));
        a_.mov(x86::eax, dword[temporaries + scratch]);
        a_.and_(x86::eax, 0x7FF);
        a_.sub(x86::eax, square::midpoint - square::undecided);
        a_.cmp(x86::eax, 2 * square::undecided);
        a_.jbe(*libraryDecides);
        a_.mulsd(x86::xmm0, x86::xmm0);
        a_.L(*squared);
        a_.movsd(doubleAt(temporary(k, 0)), x86::xmm0);
        resultInMemory(k, instruction.result, Where::doubleValue);

        // The call keeps the x87 registers in use aside meanwhile.
        outOfLine_.push_back([this, libraryDecides, squared, entries = x87_.size()] {
            a_.L(*libraryDecides);
            for (int e = 0; e < entries; ++e)
                a_.fstpExtended(extendedAt(saved(e)));
            callFunction(address(&square::libraryPow));
            for (int e = entries - 1; e >= 0; --e)
                a_.fldExtended(extendedAt(saved(e)));
            a_.jmp(*squared);
        });
    }

    void apply(const Instruction& instruction, int k)
    {
        const Operand& argument = instruction.left;
        const int position = instruction.position + 1;
        LibraryFunction library;
        if (libraryFunction(instruction.index, library)) {
            argumentToXmm0(argument, temporary(k, 1), library.testsSign, position);
            spillAll();
            callRemembering(address(library.function), k);
            a_.movsd(doubleAt(temporary(k, 0)), x86::xmm0);
            resultInMemory(k, instruction.result, Where::doubleValue);
        } else if (instruction.index == Sqrt) {
            argumentToXmm0(argument, temporary(k, 1), true, position);
            a_.sqrtsd(x86::xmm0, x86::xmm0);
            a_.movsd(doubleAt(temporary(k, 0)), x86::xmm0);
            resultInMemory(k, instruction.result, Where::doubleValue);
        } else if (instruction.index == Abs) {
            const Value v = current(argument);
            if (inMemoryAsDouble(v)) {
                reserve(1);
                pushValue(v);
            } else {
                push(argument);
                a_.fstp(doubleAt(temporary(k, 1)));
                a_.fld(doubleAt(temporary(k, 1)));
            }
            a_.fabs();
            resultOnTop(k, instruction.result);
        } else {
            // "!", "tg" and "ctg" run the shared C++ arithmetic.
            extendedAddress(argument, temporary(k, 1), x86::rsi);
            spillAll();
            a_.mov(x86::edi, instruction.index);
            a_.lea(x86::rdx, extendedAt(temporary(k, 0)));
            callFunction(address(&functionInto));
            a_.test(x86::eax, x86::eax);
            a_.jne(faultInEax(position));
            resultInMemory(k, instruction.result, Where::extended);
        }
    }

    // Where values are: operands and results in the temporaries, the constant pool or the x87
    // registers, which are spilled to the temporaries when full or before a call.

    // The offset of a temporary of instruction `k` within the temporaries.
    static int temporary(int k, int which)
    {
        return (k * temporariesPerInstruction + which) * temporarySize;
    }

    static Address extendedAt(int offset)
    {
        return ptr[temporaries + offset];
    }

    static Address doubleAt(int offset)
    {
        return qword[temporaries + offset];
    }

    Address extendedConstant(long double value)
    {
        return ptr[rip + pool_.entry(a_, &value, 10)];
    }

    Address doubleConstant(double value)
    {
        return qword[rip + pool_.entry(a_, &value, sizeof value)];
    }

    // The current place of an operand: slots move when the x87 registers are spilled.
    Value current(const Operand& operand) const
    {
        switch (operand.source) {
        case Source::Slot:
            return slots_[static_cast<std::size_t>(operand.index)];
        case Source::Variable:
            return {Where::variable, 0, operand.index, 0};
        default:
            return {Where::constant, 0, 0, operand.value};
        }
    }

    bool inMemoryAsDouble(const Value& v) const
    {
        return v.where == Where::doubleValue || v.where == Where::variable
               || (v.where == Where::constant && exactDouble(v.value));
    }

    // A double in memory that an x87 operation may read as its operand.
    bool operandInMemory(const Value& v) const
    {
        return inMemoryAsDouble(v) && v.where != Where::variable;
    }

    // The double operand of an instruction that follows at once (a variable needs rax).
    Address doubleOperand(const Value& v)
    {
        switch (v.where) {
        case Where::variable:
            a_.mov(x86::rax, qword[variables + v.variable * 8]);
            return qword[x86::rax + sample * 8];
        case Where::doubleValue:
            return doubleAt(v.offset);
        default:
            return doubleConstant(static_cast<double>(v.value));
        }
    }

    bool isTop(const Operand& operand) const
    {
        return operand.source == Source::Slot && x87_.holdsOnTop(operand.index);
    }

    // Brings an operand to the top of the x87 registers, for the instruction that uses it now.
    void push(const Operand& operand)
    {
        if (current(operand).where == Where::x87) {
            assert(isTop(operand));
            return;
        }
        reserve(1);
        pushValue(current(operand));
    }

    // Pushes a value that is not in the x87 registers, as an operand that names no slot.
    void pushValue(const Value& v)
    {
        switch (v.where) {
        case Where::extended:
            a_.fldExtended(extendedAt(v.offset));
            break;
        case Where::constant:
            if (exactDouble(v.value))
                a_.fld(doubleConstant(static_cast<double>(v.value)));
            else
                a_.fldExtended(extendedConstant(v.value));
            break;
        default:
            a_.fld(doubleOperand(v));
        }
        x87_.pushOperand();
    }

    void reserve(int registers)
    {
        if (!x87_.hasRoomFor(registers))
            spillAll();
    }

    // Spills every value in the x87 registers, as a call or a full register stack needs.
    void spillAll()
    {
        while (!x87_.empty()) {
            Value& value = slots_[static_cast<std::size_t>(x87_.popSlot())];
            a_.fstpExtended(extendedAt(value.offset));
            value.where = Where::extended;
        }
    }

    // Both operands in the x87 registers, the left one in st(1) unless `reversed`.
    bool placeBoth(const Operand& left, const Operand& right)
    {
        const auto missing = [&] {
            return (current(left).where != Where::x87) + (current(right).where != Where::x87);
        };
        reserve(missing());
        const bool leftIn = current(left).where == Where::x87;
        const bool rightIn = current(right).where == Where::x87;
        if (leftIn && rightIn)
            return false;
        if (leftIn) {
            pushValue(current(right));
            return false;
        }
        if (rightIn) {
            pushValue(current(left));
            return true;
        }
        pushValue(current(left));
        pushValue(current(right));
        return false;
    }

    // The result of instruction `k` in slot `slot`, now on top of the x87 registers.
    void resultOnTop(int k, int slot)
    {
        x87_.nameTop(slot);
        slots_[static_cast<std::size_t>(slot)] = {Where::x87, temporary(k, 0), 0, 0};
    }

    void resultInMemory(int k, int slot, Where where)
    {
        slots_[static_cast<std::size_t>(slot)] = {where, temporary(k, 0), 0, 0};
    }

    // An operand as an extended value in memory, for a C++ operation: its address in `target`.
    void extendedAddress(const Operand& operand, int scratch, const Reg64& target)
    {
        const Value v = current(operand);
        switch (v.where) {
        case Where::x87:
            assert(isTop(operand));
            a_.fstpExtended(extendedAt(scratch));
            x87_.drop(1);
            a_.lea(target, extendedAt(scratch));
            return;
        case Where::extended:
            a_.lea(target, extendedAt(v.offset));
            return;
        case Where::constant:
            a_.lea(target, extendedConstant(v.value));
            return;
        default:
            reserve(1);
            pushValue(v);
            a_.fstpExtended(extendedAt(scratch));
            x87_.drop(1);
            a_.lea(target, extendedAt(scratch));
        }
    }

    // An operand rounded to double in register `xmm`; one in the x87 registers must be on top.
    void toXmm(const Operand& operand, const Xbyak::Xmm& xmm, int scratch)
    {
        const Value v = current(operand);
        if (inMemoryAsDouble(v)) {
            a_.movsd(xmm, doubleOperand(v));
            // A variable is read as widened: the product with 1 quiets a signaling NaN the same
            // way and leaves every other double as it is.
            if (v.where == Where::variable)
                a_.mulsd(xmm, doubleConstant(1));
            return;
        }
        push(operand);
        a_.fstp(doubleAt(scratch));
        x87_.drop(1);
        a_.movsd(xmm, doubleAt(scratch));
    }

    // The argument of a function rounded to double in xmm0; refused with code 14 at `position`
    // first when it counts as negative as an extended value, if `refuseNegative`.
    void argumentToXmm0(const Operand& argument, int scratch, bool refuseNegative, int position)
    {
        const Value v = current(argument);
        if (!refuseNegative || inMemoryAsDouble(v)) {
            toXmm(argument, x86::xmm0, scratch);
            if (refuseNegative) {
                a_.xorpd(x86::xmm1, x86::xmm1);
                a_.ucomisd(x86::xmm0, x86::xmm1);
                a_.jb(fault(negativeArgument, position));
            }
            return;
        }
        push(argument);
        jumpIfNegative(fault(negativeArgument, position));
        a_.fstp(doubleAt(scratch));
        x87_.drop(1);
        a_.movsd(x86::xmm0, doubleAt(scratch));
    }

    // Faults: tests in line, and out of line a stub per place that stores the code and position.

    // A fault of the sample: the x87 registers in use are emptied, the code and position stored.
    Label& fault(int code, int position)
    {
        Label* const label = &a_.newLabel();
        const int entries = x87_.size();
        outOfLine_.push_back([this, label, entries, code, position] {
            a_.L(*label);
            for (int k = 0; k < entries; ++k)
                a_.fstp(x86::st0);
            a_.mov(sampleCode, code);
            a_.mov(samplePosition, position);
            a_.jmp(failed_);
        });
        return *label;
    }

    // The same with the code in eax, as a C++ operation returns it (the registers are empty).
    Label& faultInEax(int position)
    {
        assert(x87_.empty());
        Label* const label = &a_.newLabel();
        outOfLine_.push_back([this, label, position] {
            a_.L(*label);
            a_.mov(sampleCode, x86::eax);
            a_.mov(samplePosition, position);
            a_.jmp(failed_);
        });
        return *label;
    }

    // Jumps to `target` when the entry `fromTop` counts as zero (0 or NaN).
    void jumpIfZero(int fromTop, Label& target)
    {
        a_.fldz();
        a_.fucomip(Xbyak::Fpu(fromTop + 1));
        a_.je(target);
    }

    // Jumps to `target` when the top entry counts as negative (below 0 or NaN).
    void jumpIfNegative(Label& target)
    {
        a_.fldz();
        a_.fucomip(x86::st1);
        a_.ja(target);
        a_.jp(target);
    }

    // Calls of library functions.

    void callFunction(std::uint64_t function)
    {
        a_.mov(x86::rax, function);
        a_.call(x86::rax);
    }

    // Calls a function of xmm0 alone, unless its argument has the bits of the previous call's,
    // whose value is then taken again. Along a line of a plot one variable stays the same, and
    // so does the argument of a function of that variable alone.
    void callRemembering(std::uint64_t function, int k)
    {
        const Address lastArgument = qword[temporaries + temporary(k, 2)];
        const Address lastValue = qword[temporaries + temporary(k, 2) + 8];
        const Address called = dword[temporaries + temporary(k, 3)];
        Label& call = a_.newLabel();
        Label& done = a_.newLabel();
        a_.movq(x86::rax, x86::xmm0);
        a_.cmp(x86::rax, lastArgument);
        a_.jne(call);
        a_.cmp(called, 0);
        a_.je(call);
        a_.movsd(x86::xmm0, lastValue);
        a_.jmp(done);
        a_.L(call);
        a_.mov(lastArgument, x86::rax);
        callFunction(function);
        a_.movsd(lastValue, x86::xmm0);
        a_.mov(called, 1);
        a_.L(done);
    }

    // Where a call out of line keeps the x87 registers, after the instructions' temporaries.
    int saved(int entry) const
    {
        return static_cast<int>((program_.instructions.size() * temporariesPerInstruction + entry) * temporarySize);
    }

    const Program& program_;
    MachineAssembler a_;
    ConstantPool pool_;
    std::vector<Value> slots_;
    X87Registers x87_;
    std::vector<std::function<void()>> outOfLine_;
    Label& failed_ = a_.newLabel();
    Label& next_ = a_.newLabel();
};
} // namespace

std::size_t machineTemporaries(const Program& program)
{
    return program.instructions.size() * temporariesPerInstruction + X87Registers::capacity;
}

std::vector<std::uint8_t> generateMachineCode(const Program& program)
{
    try {
        return Generator(program).generate();
    } catch (const Xbyak::Error&) {
        return {};
    }
}

} // namespace surflix::evaluation
