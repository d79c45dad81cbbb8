// The renderer's status table: every error that ends a render, by class, with its exit status
// and its message, as README.md lists them.
#include "MathErrors.h"
#include "PropertyRefused.h"
#include "RenderStatus.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

struct StatusRow {
    const char* name;
    void (*raise)();
    int status;
    const char* message;
};

void PrintTo(const StatusRow& row, std::ostream* out) { *out << row.name; }

// What RunRender does with whatever ends a render.
RenderFailure FailureRaisedBy(void (*raise)())
{
    try {
        raise();
    } catch (const std::exception& error) {
        return FailureOf(error, QSize(30, 20));
    } catch (...) {
        return UnknownFailure();
    }
    ADD_FAILURE() << "nothing raised";
    return {};
}

class RenderStatusTable : public ::testing::TestWithParam<StatusRow> {};

TEST_P(RenderStatusTable, GivesEachErrorItsStatusAndMessage)
{
    const RenderFailure failure = FailureRaisedBy(GetParam().raise);
    EXPECT_EQ(failure.status, GetParam().status);
    EXPECT_EQ(failure.message, QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RenderStatusTable,
    ::testing::Values(
        StatusRow{"FormulaRejected", [] { throw FormulaRejected("Brak zamknięcia nawiasu (code 1, position 5)\n  sin(x\n       ^\n"); },
                  RenderFormulaRejected, "error: Brak zamknięcia nawiasu (code 1, position 5)\n  sin(x\n       ^\n"},
        StatusRow{"CommandLine", [] { throw CommandLineError("--output is required"); }, RenderUsageError,
                  "--output is required\nTry 'surflix-render --help'.\n"},
        StatusRow{"Assignment", [] { throw AssignmentRefused("unknown property 'slx_x'"); }, RenderUsageError,
                  "unknown property 'slx_x'\n"},
        StatusRow{"PropertyRefused", [] { throw EPropertyRefused("The range property slx_drawxmax must be a finite number"); },
                  RenderUsageError, "The range property slx_drawxmax must be a finite number\n"},
        StatusRow{"OutOfMemory", [] { throw EOutOfMemory(); }, RenderUsageError,
                  "Out of memory: cannot allocate a picture of 30x20 pixels\n"},
        StatusRow{"FailedAllocation", [] { throw std::bad_alloc(); }, RenderUsageError,
                  "Out of memory: cannot allocate a picture of 30x20 pixels\n"},
        StatusRow{"PointFile", [] { throw PointFileUnreadable("cannot open the point file pts.txt"); }, RenderPointFileUnreadable,
                  "cannot open the point file pts.txt\n"},
        StatusRow{"FloatingPoint", [] { throw EOverflow(); }, RenderMathError,
                  "the plot ended with a floating-point error: Floating point overflow\n"},
        StatusRow{"Output", [] { throw EWriteError("Error writing file \"a.png\". No space left on device"); },
                  RenderOutputFailed, "Error writing file \"a.png\". No space left on device\n"},
        // Errors the table has no row for are faults of the program, never a usage error.
        StatusRow{"BareException", [] { throw Exception("unexpected"); }, RenderInternalError,
                  "internal error: unexpected\n"},
        StatusRow{"StandardException", [] { throw std::out_of_range("TBitmap::Pixel: position outside the bitmap"); },
                  RenderInternalError, "internal error: TBitmap::Pixel: position outside the bitmap\n"},
        StatusRow{"NotAStandardException", [] { throw 42; }, RenderInternalError,
                  "internal error: an exception that is not a std::exception\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
