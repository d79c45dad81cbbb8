#include "MachineAssembler.h"

namespace surflix::evaluation {
namespace {

// Plain memory to assemble in: xbyak would otherwise make it writable and executable at once.
struct AssemblyMemory : Xbyak::Allocator {
    bool useProtect() const override { return false; }
};

AssemblyMemory* assemblyMemory()
{
    static AssemblyMemory memory;
    return &memory;
}

constexpr std::size_t initialCodeSize = 4096;

// xbyak 6.68 keeps its operand encoder (opModM: an address, the /digit as a register number and
// the opcode) private. The names in an explicit instantiation are exempt from access checking,
// which lets this one instantiation hand out a pointer to it.
using OperandEncoder = void (Xbyak::CodeGenerator::*)(const Xbyak::Address&, const Xbyak::Reg&, int, int, int,
                                                      int);
OperandEncoder operandEncoder();

template <OperandEncoder encoder>
struct OperandEncoderAccess {
    friend OperandEncoder operandEncoder() { return encoder; }
};
template struct OperandEncoderAccess<&Xbyak::CodeGenerator::opModM>;

constexpr int noOpcode = Xbyak::CodeGenerator::NONE;
constexpr int extendedOpcode = 0xDB;
constexpr int loadDigit = 5;
constexpr int storeAndPopDigit = 7;

} // namespace

MachineAssembler::MachineAssembler() : CodeGenerator(initialCodeSize, Xbyak::AutoGrow, assemblyMemory())
{
    // Jumps forward may cross out-of-line code of any length.
    setDefaultJmpNEAR(true);
}

Xbyak::Label& MachineAssembler::newLabel()
{
    return labels_.emplace_back();
}

void MachineAssembler::fldExtended(const Xbyak::Address& address)
{
    (this->*operandEncoder())(address, Xbyak::Reg32(loadDigit), extendedOpcode, noOpcode, noOpcode, 0);
}

void MachineAssembler::fstpExtended(const Xbyak::Address& address)
{
    (this->*operandEncoder())(address, Xbyak::Reg32(storeAndPopDigit), extendedOpcode, noOpcode, noOpcode, 0);
}

std::vector<std::uint8_t> MachineAssembler::bytes()
{
    ready();
    return {getCode(), getCode() + getSize()};
}

} // namespace surflix::evaluation
