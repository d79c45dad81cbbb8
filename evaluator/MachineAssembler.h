// The assembler of generated machine code: xbyak, writing into ordinary memory that grows as
// needed and is never made executable here; the caller copies the bytes to where they run.
#pragma once

#include <xbyak/xbyak.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace surflix::evaluation {

class MachineAssembler : public Xbyak::CodeGenerator {
public:
    MachineAssembler();

    // A label that stays where it is, so that out-of-line code emitted later can still refer to
    // it (a copy of an unbound xbyak label would become a different label).
    Xbyak::Label& newLabel();

    // The x87 load and store of an extended value in memory (DB /5, DB /7), which xbyak's fld and
    // fstp do not encode.
    void fldExtended(const Xbyak::Address& address);
    void fstpExtended(const Xbyak::Address& address);

    // The finished code, every label resolved. Labels are only ever referred to relative to the
    // instruction pointer, so the bytes run wherever they are copied.
    std::vector<std::uint8_t> bytes();

private:
    std::deque<Xbyak::Label> labels_;
};

} // namespace surflix::evaluation
