// The books of the x87 register stack that the machine-code generator keeps: what is on top, what
// a spill stores first, and when the registers are full.
#include "X87Registers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using surflix::evaluation::X87Registers;

// Pushes an operand and names it after the instruction that leaves `slot` there.
void pushResult(X87Registers& registers, int slot)
{
    registers.pushOperand();
    registers.nameTop(slot);
}

TEST(X87Registers, OnlyTheTopHoldsItsSlotOnTop)
{
    X87Registers registers;
    EXPECT_FALSE(registers.holdsOnTop(0));
    pushResult(registers, 3);
    pushResult(registers, 7);
    EXPECT_TRUE(registers.holdsOnTop(7));
    EXPECT_FALSE(registers.holdsOnTop(3));
    registers.pushOperand(); // an operand for the next instruction covers both
    EXPECT_FALSE(registers.holdsOnTop(7));
    registers.drop(1);
    EXPECT_TRUE(registers.holdsOnTop(7));
}

TEST(X87Registers, SpillsFromTheTopDown)
{
    X87Registers registers;
    for (int slot : {4, 1, 9})
        pushResult(registers, slot);
    std::vector<int> spilled;
    while (!registers.empty())
        spilled.push_back(registers.popSlot());
    EXPECT_EQ(spilled, (std::vector<int>{9, 1, 4}));
}

TEST(X87Registers, KeepsTwoOfTheEightRegistersFree)
{
    X87Registers registers;
    for (int k = 0; k < X87Registers::capacity - 1; ++k)
        registers.pushOperand();
    EXPECT_TRUE(registers.hasRoomFor(1));
    EXPECT_FALSE(registers.hasRoomFor(2));
    registers.pushOperand();
    EXPECT_EQ(registers.size(), 6);
    EXPECT_FALSE(registers.hasRoomFor(1));
    EXPECT_TRUE(registers.hasRoomFor(0));
    registers.clear();
    EXPECT_TRUE(registers.empty());
    EXPECT_TRUE(registers.hasRoomFor(X87Registers::capacity));
}

} // namespace
