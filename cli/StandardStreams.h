#pragma once
// Standard input, output and error as the renderer's caller left them.

// A closed standard descriptor would be taken by the next file the program opens (a font,
// the picture), and what is meant for standard output would land there or vanish. Each
// closed one is held by /dev/null opened the other way round, so that using it fails as
// on a closed descriptor: picks written to a closed standard output are reported lost.
void HoldClosedStandardStreams();
