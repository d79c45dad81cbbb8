#pragma once
// Qt's vectorised pixel routines (fills, the text painter) can return with the upper halves of
// the AVX registers still in use. Until something clears them, the plain SSE code that the
// compiler makes of our arithmetic and the math library's functions pay for every instruction:
// sin and cos ran ten times slower after a label was drawn. Each call into such Qt code is
// followed by this, which costs a cycle and does nothing where there is no AVX.
void ClearUpperVectorHalves();
