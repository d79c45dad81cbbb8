// A program with global names of its own that the class library also uses: an Exception class,
// a Register() function, a clRed constant and an Application; and names of the control's
// internal types, a DataFile and a PlaneProjection of another kind. It includes every installed
// header after them and names both its own and the library's, so a header that declared any of
// them at global scope would not compile here. Exits 0 when each name means what it should.
class Exception {
public:
    int code = 3;
};

int Register() { return 42; }

constexpr int clRed = 7;

const char* Application = "own";

enum class DataFile { none, own };

using PlaneProjection = double;

#include "AllInstalledHeaders.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int failures = 0;
    auto check = [&](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "surflix_own_global_names: %s\n", what);
            ++failures;
        }
    };
    check(Exception{}.code == 3, "the program's Exception is not its own");
    check(Register() == 42, "the program's Register() is not its own");
    check(clRed == 7, "the program's clRed is not its own");
    check(std::strcmp(Application, "own") == 0, "the program's Application is not its own");
    check(DataFile::own != DataFile::none, "the program's DataFile is not its own");
    const PlaneProjection half = 0.5;
    check(half * 2 == 1, "the program's PlaneProjection is not its own");
    // The library's names stay reachable through their namespaces.
    check(Vcl::clRed == 0x0000FF && Vcl::TColor::clRed == Vcl::clRed, "Vcl::clRed is not red");
    check(Vcl::ToRgb(Vcl::clRed) == qRgb(255, 0, 0), "Vcl::ToRgb(Vcl::clRed) is not red");
    TSurflix plot;
    Surflix::ApplyDemonstrationValues(plot);
    check(plot.property("slx_cl_topcolor").toInt() == Vcl::clRed, "the demonstration's top colour is not Vcl::clRed");
    try {
        throw EPropertyRefused("refused");
    } catch (const Vcl::Exception& error) {
        check(std::strcmp(error.what(), "refused") == 0, "EPropertyRefused is not a Vcl::Exception");
    }
    return failures == 0 ? 0 : 1;
}
