/*
 * Copies a program's generated bytes into pages of their own and calls them as a function. create
 * hands out an object only once the pages are executable, so run checks nothing; the object owns
 * them until its destructor unmaps them. Without the generator, create returns null and no object
 * ever exists.
 */
#include "MachineCode.h"

#include <cstring>

// SURFLIX_MACHINE_CODE, the CMake option, builds the generator in; the code is placed with the
// system's own calls for executable memory.
#if defined(SURFLIX_MACHINE_CODE) && defined(__linux__)
#include "MachineCodeGenerator.h"
#include <sys/mman.h>
#define SURFLIX_MAKES_MACHINE_CODE 1
#endif

namespace surflix::evaluation {

#ifdef SURFLIX_MAKES_MACHINE_CODE

bool MachineCode::available()
{
    return true;
}

std::unique_ptr<MachineCode> MachineCode::create(const Program& program)
{
    const std::vector<std::uint8_t> code = generateMachineCode(program);
    if (code.empty())
        return nullptr;
    // Written while writable, then only executable: never both at once.
    void* memory = mmap(nullptr, code.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    std::memcpy(memory, code.data(), code.size());
    if (mprotect(memory, code.size(), PROT_READ | PROT_EXEC) != 0) {
        // No MachineCode owns the pages yet, so they are released here.
        munmap(memory, code.size());
        return nullptr;
    }
    return std::unique_ptr<MachineCode>(new MachineCode(memory, code.size(), machineTemporaries(program)));
}

MachineCode::~MachineCode()
{
    munmap(code_, size_);
}

void MachineCode::run(int count, const double* const* variableValues, long double* values, int* codes,
                      int* positions)
{
    // The temporaries carry remembered library calls from run to run, so two runs of one object
    // must not overlap.
    const MachineArguments arguments{variableValues, values, codes, positions, temporaries_.data(), count};
    reinterpret_cast<MachineFunction>(code_)(&arguments);
}

#else

bool MachineCode::available()
{
    return false;
}

std::unique_ptr<MachineCode> MachineCode::create(const Program&)
{
    return nullptr;
}

MachineCode::~MachineCode() = default;

void MachineCode::run(int, const double* const*, long double*, int*, int*) {}

#endif

// The vector starts zeroed, which marks each remembered library call as not yet made.
MachineCode::MachineCode(void* code, std::size_t size, std::size_t temporaries)
    : code_(code), size_(size), temporaries_(temporaries)
{
}

} // namespace surflix::evaluation
