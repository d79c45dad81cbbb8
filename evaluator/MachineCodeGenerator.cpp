#include "MachineCodeGenerator.h"

#include "FormulaOperations.h"
#include "LibrarySquare.h"
#include "X86Assembler.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

namespace surflix::evaluation {
namespace {

using namespace x86;

// Registers that live through the whole loop (all callee-saved, so calls keep them).
constexpr Register sample = rbx;      // i
constexpr Register temporaries = r12; // MachineArguments::temporaries
constexpr Register variables = r13;   // MachineArguments::variables
constexpr Register valueOut = r14;    // &values[i]
constexpr Register codes = r15;       // MachineArguments::codes
constexpr Register positions = rbp;   // MachineArguments::positions
// The count stays in the only slot of the stack frame.
constexpr Memory count = at(rsp);

// Each instruction owns three extended temporaries: its result and two scratch values.
constexpr int temporariesPerInstruction = 3;
constexpr int temporarySize = 16;

// Values held at once in the eight x87 registers, so that a comparison with zero or a product
// can always push one more.
constexpr int x87Capacity = 6;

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

X87Operation x87Operation(int op)
{
    switch (op) {
    case Add:
        return X87Operation::add;
    case Subtract:
        return X87Operation::subtract;
    case Multiply:
        return X87Operation::multiply;
    default:
        return X87Operation::divide;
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
        const Label loop = a_.newLabel();
        const Label done = a_.newLabel();
        failed_ = a_.newLabel();
        next_ = a_.newLabel();

        a_.compare(sample, count);
        a_.jumpIf(greaterOrEqual, done);
        a_.bind(loop);
        for (std::size_t k = 0; k < program_.instructions.size(); ++k) {
            const Instruction& instruction = program_.instructions[k];
            translate(instruction, static_cast<int>(k));
            if (instruction.kept >= 0)
                keep(instruction);
        }
        if (program_.result) {
            push(*program_.result);
            a_.fstpExtended(at(valueOut));
            drop(1);
            a_.storeImmediate32(at(codes, sample, 4), 0);
        }
        assert(x87_.empty());
        a_.bind(next_);
        a_.addImmediate(valueOut, temporarySize);
        a_.increment(sample);
        a_.compare(sample, count);
        a_.jumpIf(less, loop);
        a_.bind(done);
        epilogue();

        // A failed sample is worth 0, as evaluate returns it.
        a_.bind(failed_);
        a_.fldz();
        a_.fstpExtended(at(valueOut));
        a_.jump(next_);
        for (const auto& outOfLine : outOfLine_)
            outOfLine();
        return a_.finish();
    }

private:
    void prologue()
    {
        for (Register r : {rbx, rbp, r12, r13, r14, r15})
            a_.push(r);
        a_.subtractImmediate(rsp, 8); // the count's slot, which also aligns calls to 16 bytes
        a_.load(rax, at(rdi, offsetof(MachineArguments, count)));
        a_.store(count, rax);
        a_.load(variables, at(rdi, offsetof(MachineArguments, variables)));
        a_.load(valueOut, at(rdi, offsetof(MachineArguments, values)));
        a_.load(codes, at(rdi, offsetof(MachineArguments, codes)));
        a_.load(positions, at(rdi, offsetof(MachineArguments, positions)));
        a_.load(temporaries, at(rdi, offsetof(MachineArguments, temporaries)));
        a_.zero32(sample);
    }

    void epilogue()
    {
        a_.addImmediate(rsp, 8);
        for (Register r : {r15, r14, r13, r12, rbp, rbx})
            a_.pop(r);
        a_.ret();
    }

    static Memory temporary(int instruction, int which)
    {
        return at(temporaries, (instruction * temporariesPerInstruction + which) * temporarySize);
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
    Memory doubleOperand(const Value& v)
    {
        switch (v.where) {
        case Where::variable:
            a_.load(rax, at(variables, v.variable * 8));
            return at(rax, sample, 8);
        case Where::doubleValue:
            return at(temporaries, v.offset);
        default:
            return a_.doubleConstant(static_cast<double>(v.value));
        }
    }

    // Spills every value in the x87 registers, as a call or a full register stack needs.
    void spillAll()
    {
        while (!x87_.empty()) {
            const int slot = x87_.back();
            assert(slot >= 0);
            Value& value = slots_[static_cast<std::size_t>(slot)];
            a_.fstpExtended(at(temporaries, value.offset));
            value.where = Where::extended;
            x87_.pop_back();
        }
    }

    void reserve(int registers)
    {
        if (static_cast<int>(x87_.size()) + registers > x87Capacity)
            spillAll();
    }

    // Pushes a value that is not in the x87 registers; the entry is an unnamed operand (-1).
    void pushValue(const Value& v)
    {
        switch (v.where) {
        case Where::extended:
            a_.fldExtended(at(temporaries, v.offset));
            break;
        case Where::constant:
            if (exactDouble(v.value))
                a_.fldDouble(a_.doubleConstant(static_cast<double>(v.value)));
            else
                a_.fldExtended(a_.extendedConstant(v.value));
            break;
        default:
            a_.fldDouble(doubleOperand(v));
        }
        x87_.push_back(-1);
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

    bool isTop(const Operand& operand) const
    {
        return operand.source == Source::Slot && !x87_.empty() && x87_.back() == operand.index;
    }

    void drop(int entries)
    {
        x87_.resize(x87_.size() - static_cast<std::size_t>(entries));
    }

    // The result of instruction `k` in slot `slot`, now on top of the x87 registers.
    void resultOnTop(int k, int slot)
    {
        x87_.back() = slot;
        slots_[static_cast<std::size_t>(slot)] = {Where::x87, temporary(k, 0).displacement, 0, 0};
    }

    void resultInMemory(int k, int slot, Where where)
    {
        slots_[static_cast<std::size_t>(slot)] = {where, temporary(k, 0).displacement, 0, 0};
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

    // A fault of the sample: the x87 registers in use are emptied, the code and position stored.
    Label fault(int code, int position)
    {
        const Label label = a_.newLabel();
        const int entries = static_cast<int>(x87_.size());
        outOfLine_.push_back([this, label, entries, code, position] {
            a_.bind(label);
            for (int k = 0; k < entries; ++k)
                a_.fstpRegister(0);
            a_.storeImmediate32(at(codes, sample, 4), code);
            a_.storeImmediate32(at(positions, sample, 4), position);
            a_.jump(failed_);
        });
        return label;
    }

    // The same with the code in eax, as a C++ operation returns it (the registers are empty).
    Label faultInEax(int position)
    {
        assert(x87_.empty());
        const Label label = a_.newLabel();
        outOfLine_.push_back([this, label, position] {
            a_.bind(label);
            a_.store32(at(codes, sample, 4), rax);
            a_.storeImmediate32(at(positions, sample, 4), position);
            a_.jump(failed_);
        });
        return label;
    }

    // Jumps to `target` when the entry `fromTop` counts as zero (0 or NaN).
    void jumpIfZero(int fromTop, Label target)
    {
        a_.fldz();
        a_.fucomip(fromTop + 1);
        a_.jumpIf(equal, target);
    }

    // Jumps to `target` when the top entry counts as negative (below 0 or NaN).
    void jumpIfNegative(Label target)
    {
        a_.fldz();
        a_.fucomip(1);
        a_.jumpIf(above, target);
        a_.jumpIf(parity, target);
    }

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
            a_.jump(fault(instruction.code, instruction.position));
            x87_.clear();
            return;
        }
    }

    // A result that a repeated text reads again stays in memory, where nothing overwrites it.
    void keep(const Instruction& instruction)
    {
        Value value = slots_[static_cast<std::size_t>(instruction.result)];
        if (value.where == Where::x87) {
            a_.fldRegister(0);
            a_.fstpExtended(at(temporaries, value.offset));
            value.where = Where::extended;
        }
        slots_[static_cast<std::size_t>(instruction.kept)] = value;
    }

    void arithmetic(const Instruction& instruction, int k)
    {
        const Operand& left = instruction.left;
        const Operand& right = instruction.right;
        const X87Operation op = x87Operation(instruction.index);
        // A division is tested unless its divisor is a constant that is not zero.
        const bool tested = instruction.index == Divide
                            && !(right.source == Source::Constant && !operations::countsAsZero(right.value));
        // With one operand a double in memory, the other goes to the top of the x87 registers
        // and the operation reads the double from memory. Not a variable: the operation would
        // see a signaling NaN that reading the variable makes quiet.
        if (!tested) {
            if (operandInMemory(current(right))) {
                push(left);
                a_.operateWithDouble(op, false, doubleOperand(current(right)));
                resultOnTop(k, instruction.result);
                return;
            }
            if (operandInMemory(current(left))) {
                push(right);
                a_.operateWithDouble(op, true, doubleOperand(current(left)));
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
            const Label divisorIsZero = a_.newLabel();
            jumpIfZero(rightFromTop, divisorIsZero);
            const Label undetermined = fault(operations::undetermined, instruction.position);
            const Label byZero = fault(operations::divisionByZero, instruction.position + 1);
            outOfLine_.push_back([this, divisorIsZero, leftFromTop, undetermined, byZero] {
                a_.bind(divisorIsZero);
                a_.fldz();
                a_.fucomip(leftFromTop + 1);
                a_.jumpIf(equal, undetermined);
                a_.jump(byZero);
            });
        }
        a_.operateAndPop(op, reversed);
        drop(1);
        resultOnTop(k, instruction.result);
    }

    // An operand as an extended value in memory, for a C++ operation: the address in `target`.
    void extendedAddress(const Operand& operand, Memory scratch, Register target)
    {
        const Value v = current(operand);
        switch (v.where) {
        case Where::x87:
            assert(isTop(operand));
            a_.fstpExtended(scratch);
            drop(1);
            a_.loadAddress(target, scratch);
            return;
        case Where::extended:
            a_.loadAddress(target, at(temporaries, v.offset));
            return;
        case Where::constant:
            a_.loadAddress(target, a_.extendedConstant(v.value));
            return;
        default:
            reserve(1);
            pushValue(v);
            a_.fstpExtended(scratch);
            drop(1);
            a_.loadAddress(target, scratch);
        }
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
        const Memory base = temporary(k, 1);
        const Memory exponent = temporary(k, 2);
        if (mayBeZero(left) && mayBeZero(right)) {
            const bool reversed = placeBoth(left, right);
            const Label exponentIsZero = a_.newLabel();
            const Label tested = a_.newLabel();
            jumpIfZero(reversed ? 1 : 0, exponentIsZero);
            const Label undetermined = fault(operations::undetermined, instruction.position);
            outOfLine_.push_back([this, exponentIsZero, tested, undetermined, leftFromTop = reversed ? 0 : 1] {
                a_.bind(exponentIsZero);
                jumpIfZero(leftFromTop, undetermined);
                a_.jump(tested);
            });
            a_.bind(tested);
            a_.fstpDouble(reversed ? base : exponent);
            a_.fstpDouble(reversed ? exponent : base);
            drop(2);
            a_.loadDouble(0, base);
            a_.loadDouble(1, exponent);
        } else if (isTop(left)) {
            toXmm(left, 0, base);
            toXmm(right, 1, exponent);
        } else {
            toXmm(right, 1, exponent);
            toXmm(left, 0, base);
        }
        spillAll();
        a_.moveImmediate(rax, address(static_cast<double (*)(double, double)>(std::pow)));
        a_.call(rax);
        a_.storeDouble(temporary(k, 0), 0);
        resultInMemory(k, instruction.result, Where::doubleValue);
    }

    // librarySquare: the product of doubles, unless the library's pow must decide.
    void square(const Instruction& instruction, int k)
    {
        const Memory scratch = temporary(k, 1);
        toXmm(instruction.left, 0, scratch);
        const Label libraryDecides = a_.newLabel();
        const Label squared = a_.newLabel();

        // The magnitude strictly between the bounds, compared as bits without the sign; NaN lies
        // above them, zero below.
        const std::uint64_t smallest = std::bit_cast<std::uint64_t>(square::smallestBase) << 1;
        const std::uint64_t largest = std::bit_cast<std::uint64_t>(square::largestBase) << 1;
        a_.moveFromDouble(rax, 0);
        a_.shiftLeftOne(rax);
        a_.moveImmediate(rcx, smallest + 1);
        a_.subtract(rax, rcx);
        a_.moveImmediate(rcx, largest - smallest - 1);
        a_.compare(rax, rcx);
        a_.jumpIf(aboveOrEqual, libraryDecides);

        // The lowest 11 bits of the extended product, too close to the midpoint?
        a_.storeDouble(scratch, 0);
        a_.fldDouble(scratch);
        a_.fmulSquare();
        a_.fstpExtended(scratch);
        a_.load32(rax, scratch);
        a_.andImmediate32(rax, 0x7FF);
        a_.subtractImmediate32(rax, square::midpoint - square::undecided);
        a_.compareImmediate32(rax, 2 * square::undecided);
        a_.jumpIf(belowOrEqual, libraryDecides);
        a_.multiplyDoubles(0, 0);
        a_.bind(squared);
        a_.storeDouble(temporary(k, 0), 0);
        resultInMemory(k, instruction.result, Where::doubleValue);

        // The call keeps the x87 registers in use aside meanwhile.
        outOfLine_.push_back([this, libraryDecides, squared, entries = static_cast<int>(x87_.size())] {
            a_.bind(libraryDecides);
            for (int e = 0; e < entries; ++e)
                a_.fstpExtended(saved(e));
            a_.moveImmediate(rax, address(&square::libraryPow));
            a_.call(rax);
            for (int e = entries - 1; e >= 0; --e)
                a_.fldExtended(saved(e));
            a_.jump(squared);
        });
    }

    // Where a call out of line keeps the x87 registers, after the instructions' temporaries.
    Memory saved(int entry) const
    {
        return at(temporaries, static_cast<std::int32_t>((program_.instructions.size() * temporariesPerInstruction + entry) * temporarySize));
    }

    // An operand rounded to double in register xmm; one in the x87 registers must be on top.
    void toXmm(const Operand& operand, int xmm, Memory scratch)
    {
        const Value v = current(operand);
        if (inMemoryAsDouble(v)) {
            a_.loadDouble(xmm, doubleOperand(v));
            // A variable is read as widened: the product with 1 quiets a signaling NaN the same
            // way and leaves every other double as it is.
            if (v.where == Where::variable)
                a_.multiplyDouble(xmm, a_.doubleConstant(1));
            return;
        }
        push(operand);
        a_.fstpDouble(scratch);
        drop(1);
        a_.loadDouble(xmm, scratch);
    }

    // The argument of a function rounded to double in xmm0; refused with code 14 at `position`
    // first when it counts as negative as an extended value, if `refuseNegative`.
    void argumentToXmm0(const Operand& argument, Memory scratch, bool refuseNegative, int position)
    {
        const Value v = current(argument);
        if (!refuseNegative || inMemoryAsDouble(v)) {
            toXmm(argument, 0, scratch);
            if (refuseNegative) {
                a_.zeroDouble(1);
                a_.compareDoubles(0, 1);
                a_.jumpIf(below, fault(operations::negativeArgument, position));
            }
            return;
        }
        push(argument);
        jumpIfNegative(fault(operations::negativeArgument, position));
        a_.fstpDouble(scratch);
        drop(1);
        a_.loadDouble(0, scratch);
    }

    void apply(const Instruction& instruction, int k)
    {
        const Operand& argument = instruction.left;
        const int position = instruction.position + 1;
        LibraryFunction library;
        if (libraryFunction(instruction.index, library)) {
            argumentToXmm0(argument, temporary(k, 1), library.testsSign, position);
            spillAll();
            a_.moveImmediate(rax, address(library.function));
            a_.call(rax);
            a_.storeDouble(temporary(k, 0), 0);
            resultInMemory(k, instruction.result, Where::doubleValue);
        } else if (instruction.index == Sqrt) {
            argumentToXmm0(argument, temporary(k, 1), true, position);
            a_.squareRootDouble(0);
            a_.storeDouble(temporary(k, 0), 0);
            resultInMemory(k, instruction.result, Where::doubleValue);
        } else if (instruction.index == Abs) {
            const Value v = current(argument);
            if (inMemoryAsDouble(v)) {
                reserve(1);
                pushValue(v);
            } else {
                push(argument);
                a_.fstpDouble(temporary(k, 1));
                a_.fldDouble(temporary(k, 1));
            }
            a_.fabs();
            resultOnTop(k, instruction.result);
        } else {
            // "!", "tg" and "ctg" run the shared C++ arithmetic.
            extendedAddress(argument, temporary(k, 1), rsi);
            spillAll();
            a_.moveImmediate32(rdi, instruction.index);
            a_.loadAddress(rdx, temporary(k, 0));
            a_.moveImmediate(rax, address(&functionInto));
            a_.call(rax);
            a_.test32(rax, rax);
            a_.jumpIf(notEqual, faultInEax(position));
            resultInMemory(k, instruction.result, Where::extended);
        }
    }

    const Program& program_;
    Assembler a_;
    std::vector<Value> slots_;
    std::vector<int> x87_; // the slot of each x87 register in use, bottom first; -1 for an operand
    std::vector<std::function<void()>> outOfLine_;
    Label failed_;
    Label next_;
};

} // namespace

std::size_t machineTemporaries(const Program& program)
{
    return program.instructions.size() * temporariesPerInstruction + x87Capacity;
}

std::vector<std::uint8_t> generateMachineCode(const Program& program)
{
    return Generator(program).generate();
}

} // namespace surflix::evaluation
