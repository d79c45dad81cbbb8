#include "FormulaCompiler.h"

#include "FormulaOperations.h"
#include "evaluate.h"

#include <algorithm>
#include <unordered_map>

namespace surflix::evaluation {
namespace {

Operand constant(long double value)
{
    return {Source::Constant, 0, value};
}

// Recurses exactly as evaluate does, so that the instructions come in the order in which evaluate
// meets the operations and faults, and the depth guard refuses the same texts.
class Compiler {
public:
    Compiler(char separator, const Variables& variables, Program& program)
        : separator_(separator), variables_(variables), program_(program)
    {
    }

    // The operand that holds the value of `text`, which begins at `start` in the formula, after
    // the instructions emitted so far; none when they leave every sample failed, which ends the
    // program. An operand in a slot is in `freeSlot`, or in a slot that keeps a repeated text.
    std::optional<Operand> compile(std::string_view text, int start, int depth, int freeSlot)
    {
        // A text met again gives the same value, and the first time has run without a fault in
        // every sample that gets this far; only the depth guard could still refuse it here.
        const auto seen = seen_.find(text);
        if (seen != seen_.end() && depth + seen->second.height <= maxCallDepth) {
            // The enclosing text nests as deep as this one would have, for its own reuse.
            deepest_ = std::max(deepest_, depth + seen->second.height);
            return kept(seen->second);
        }

        const int outerDeepest = deepest_;
        deepest_ = depth;
        const std::size_t first = program_.instructions.size();
        const auto result = compileStep(text, start, depth, freeSlot);
        const int height = deepest_ - depth;
        deepest_ = std::max(outerDeepest, deepest_);
        if (result && result->source == Source::Slot && result->index == freeSlot && callsALibrary(first))
            seen_[text] = {static_cast<int>(program_.instructions.size()) - 1, height};
        return result;
    }

    // Moves the slots that keep repeated texts behind the others, once the program is complete.
    void placeKeptSlots()
    {
        const auto place = [this](int& slot) {
            if (slot >= firstKeptSlot)
                slot = program_.slotCount + (slot - firstKeptSlot);
        };
        for (Instruction& instruction : program_.instructions) {
            for (Operand* operand : {&instruction.left, &instruction.right})
                if (operand->source == Source::Slot)
                    place(operand->index);
            if (instruction.kept >= 0)
                place(instruction.kept);
        }
        if (program_.result && program_.result->source == Source::Slot)
            place(program_.result->index);
        program_.slotCount += keptSlots_;
    }

private:
    // Numbers of the slots that keep repeated texts until placeKeptSlots.
    static constexpr int firstKeptSlot = 1 << 30;

    struct Seen {
        int producer; // the instruction that computes the text's value
        int height;   // how far the text's calls nest below it
    };

    // Whether the instructions from `first` on call the math library. Only then is a value worth
    // keeping for a text that comes again: arithmetic alone costs less than storing an extended
    // value and loading it again.
    bool callsALibrary(std::size_t first) const
    {
        return std::any_of(program_.instructions.begin() + static_cast<std::ptrdiff_t>(first),
                           program_.instructions.end(), [](const Instruction& instruction) {
                               return instruction.operation == Operation::apply
                                      || (instruction.operation == Operation::combine && instruction.index == Power);
                           });
    }

    // The slot where the producer's value stays for later uses; texts such as «(x-y)» and «x-y»
    // share one.
    Operand kept(const Seen& seen)
    {
        int& slot = program_.instructions[static_cast<std::size_t>(seen.producer)].kept;
        if (slot < 0)
            slot = firstKeptSlot + keptSlots_++;
        return {Source::Slot, slot, 0};
    }

    // text = split | parentheses | call | CONSTANT | VARIABLE | NUMBER, operands compiled recursively.
    std::optional<Operand> compileStep(std::string_view text, int start, int depth, int freeSlot)
    {
        if (depth > maxCallDepth)
            return emitFault(depthExceeded, start);

        const Step step = classify(text, separator_, variables_);
        switch (step.kind) {
        case StepKind::Fault:
            return emitFault(step.code, start + step.position);
        case StepKind::Constant:
            return constant(evalconstants[step.index].value);
        case StepKind::Variable:
            return Operand{Source::Variable, step.index, 0};
        case StepKind::Number:
            return constant(step.value);
        case StepKind::Split: {
            const auto left = compile(leftOperand(text, step), start, depth + 1, freeSlot);
            if (!left)
                return std::nullopt;
            const int rightSlot = left->source == Source::Slot && left->index == freeSlot ? freeSlot + 1 : freeSlot;
            const auto right = compile(rightOperand(text, step), start + step.at + 1, depth + 1, rightSlot);
            if (!right)
                return std::nullopt;
            return emitCombine(step.index, *left, *right, start + step.at, freeSlot);
        }
        case StepKind::Parentheses:
        case StepKind::Function: {
            const auto inside = compile(insideParentheses(text, step), start + step.at + 1, depth + 1, freeSlot);
            if (!inside || step.kind == StepKind::Parentheses)
                return inside;
            if (step.index == unknownFunction)
                return emitFault(step.code, start + step.position);
            return emitFunction(step.index, *inside, start + step.at, freeSlot);
        }
        }
        return std::nullopt;
    }

    std::optional<Operand> emitFault(int code, int position)
    {
        Instruction fault;
        fault.operation = Operation::fault;
        fault.kernel = faultKernel();
        fault.code = code;
        fault.position = position;
        program_.instructions.push_back(fault);
        return std::nullopt;
    }

    // A folded operation gives what evaluate computes at every sample: the same function on the
    // same constants.
    std::optional<Operand> folded(const Outcome& outcome, int position)
    {
        if (outcome.code != 0)
            return emitFault(outcome.code, position + outcome.offset);
        return constant(outcome.value);
    }

    std::optional<Operand> emitCombine(int op, Operand left, Operand right, int position, int slot)
    {
        if (left.source == Source::Constant && right.source == Source::Constant)
            return folded(combine(op, left.value, right.value), position);
        // combine rounds the exponent to double before the power.
        if (op == Power && right.source == Source::Constant && static_cast<double>(right.value) == 2.0)
            return emit(Operation::square, 0, squareKernel(left.source), left, {}, position, slot);
        return emit(Operation::combine, op, combineKernel(op, left.source, right.source), left, right, position, slot);
    }

    std::optional<Operand> emitFunction(int function, Operand argument, int position, int slot)
    {
        if (argument.source == Source::Constant)
            return folded(applyFunction(function, argument.value), position);
        return emit(Operation::apply, function, functionKernel(function, argument.source), argument, {}, position, slot);
    }

    Operand emit(Operation kind, int index, Kernel kernel, Operand left, Operand right, int position, int slot)
    {
        Instruction operation;
        operation.operation = kind;
        operation.index = index;
        operation.kernel = kernel;
        operation.left = left;
        operation.right = right;
        operation.result = slot;
        operation.position = position;
        program_.instructions.push_back(operation);
        program_.slotCount = std::max(program_.slotCount, slot + 1);
        return {Source::Slot, slot, 0};
    }

    char separator_;
    const Variables& variables_;
    Program& program_;
    std::unordered_map<std::string_view, Seen> seen_;
    int keptSlots_ = 0;
    int deepest_ = 0; // the deepest call so far within the text being compiled
};

} // namespace

Program compileFormula(std::string_view formula, char separator, const Variables& variables)
{
    Program program;
    program.variableCount = variables.count;
    Compiler compiler(separator, variables, program);
    program.result = compiler.compile(formula, 0, 1, 0);
    compiler.placeKeptSlots();
    return program;
}

} // namespace surflix::evaluation
