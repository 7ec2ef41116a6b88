/*
 * mex.h -- the MEX programming interface of our own small host.
 *
 * Plug-ins (the toolbox's commands) include this header when they are built
 * for our host, the one that the unit tests, the fuzzers and the 32-bit build
 * run. The same plug-in sources also build against GNU Octave's own mex.h, so
 * nothing here may be relied on beyond what both headers offer: in particular
 * mwSize and mwIndex are size_t here but a signed 64-bit integer in Octave.
 *
 * Complex data comes in one of two layouts, fixed when the host is built:
 *   separate     (MX_HAS_INTERLEAVED_COMPLEX 0, the default): a complex
 *                array keeps its real parts and its imaginary parts in two
 *                blocks, reached through mxGetPr/mxGetPi (or mxGetData and
 *                mxGetImagData for any class);
 *   interleaved  (MX_HAS_INTERLEAVED_COMPLEX 1, the host built with the CMake
 *                option TOOLBOX_INTERLEAVED_COMPLEX): one block of (real,
 *                imaginary) pairs, reached through the typed accessors
 *                (mxGetComplexDoubles and their kin) or mxGetData. mxGetPr,
 *                mxGetPi and mxGetImagData on a complex array then end the
 *                call with a host error, as the real interleaved hosts treat
 *                them; on a real array they work as before (mxGetPi and
 *                mxGetImagData giving NULL).
 * A plug-in tests MX_HAS_INTERLEAVED_COMPLEX to pick its accessors.
 *
 * The array calls live in libmx, the plug-in calls (mexErrMsgTxt,
 * mexErrMsgIdAndTxt) in libmex. Loading a plug-in and running one call is the
 * job of mexhost/host.h.
 */
#ifndef MEXHOST_MEX_H
#define MEXHOST_MEX_H

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifndef MX_HAS_INTERLEAVED_COMPLEX
#define MX_HAS_INTERLEAVED_COMPLEX 0
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes and indices: the platform's size_t, so 32 bits on 32-bit x86. */
typedef size_t mwSize;
typedef size_t mwIndex;
typedef ptrdiff_t mwSignedIndex;

/* An array of the host, only ever seen through a pointer. */
typedef struct mxArray_tag mxArray;

/* Array classes, in the numbering hosts have always used. */
typedef enum {
  mxUNKNOWN_CLASS = 0,
  mxCELL_CLASS = 1,
  mxSTRUCT_CLASS = 2,
  mxLOGICAL_CLASS = 3,
  mxCHAR_CLASS = 4,
  mxVOID_CLASS = 5,
  mxDOUBLE_CLASS = 6,
  mxSINGLE_CLASS = 7,
  mxINT8_CLASS = 8,
  mxUINT8_CLASS = 9,
  mxINT16_CLASS = 10,
  mxUINT16_CLASS = 11,
  mxINT32_CLASS = 12,
  mxUINT32_CLASS = 13,
  mxINT64_CLASS = 14,
  mxUINT64_CLASS = 15,
  mxFUNCTION_CLASS = 16
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

typedef bool mxLogical;  /* one byte per element */
typedef uint16_t mxChar; /* UTF-16 code units */

/* Element types of the typed accessors; a complex element is a (real,
 * imaginary) pair, as the interleaved layout stores it. */
typedef double mxDouble;
typedef float mxSingle;
typedef struct {
  mxDouble real, imag;
} mxComplexDouble;
typedef struct {
  mxSingle real, imag;
} mxComplexSingle;

/* The entry point every plug-in defines; it must be exported. */
__attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                                        const mxArray* prhs[]);

/* ---- libmex: calls a plug-in makes of its host ---- */

/* Ends the current call at once with this message; the host discards
 * everything the call obtained, result slots included. Never returns. */
__attribute__((noreturn)) void mexErrMsgTxt(const char* message);

/* The same with an identifier, "component:mnemonic" (two or more parts of
 * letters, digits and underscores, each starting with a letter), which the
 * host hands on with the message so that a caller can tell one failure from
 * another. The message is `format` with printf's conversions applied to the
 * further arguments; pass "%s" and the text to send a text unchanged. A
 * malformed identifier ends the call with a host error naming it instead. */
__attribute__((noreturn, format(printf, 2, 3))) void mexErrMsgIdAndTxt(const char* identifier,
                                                                       const char* format, ...);

/* Registers `handler` to run when the host unloads the plug-in making the
 * call (a later registration replaces an earlier one). The handler runs on
 * the host's thread, outside any call, just before the plug-in is unloaded.
 * Returns 0; outside a call there is no plug-in to attach it to, and it
 * returns 1 and registers nothing. */
int mexAtExit(void (*handler)(void));

/* ---- libmx: arrays ---- */

/* Queries. */
mxClassID mxGetClassID(const mxArray* a);
const char* mxGetClassName(const mxArray* a);
bool mxIsDouble(const mxArray* a);
bool mxIsSingle(const mxArray* a);
bool mxIsComplex(const mxArray* a);
bool mxIsSparse(const mxArray* a);
bool mxIsLogical(const mxArray* a);
bool mxIsChar(const mxArray* a);
bool mxIsCell(const mxArray* a);
bool mxIsStruct(const mxArray* a);
bool mxIsNumeric(const mxArray* a);
bool mxIsEmpty(const mxArray* a);
size_t mxGetM(const mxArray* a);
size_t mxGetN(const mxArray* a); /* product of every dimension after the first */
size_t mxGetNumberOfElements(const mxArray* a);
mwSize mxGetNumberOfDimensions(const mxArray* a);
const mwSize* mxGetDimensions(const mxArray* a);
size_t mxGetElementSize(const mxArray* a); /* interleaved: a complex element is both parts */
mwSize mxGetNzmax(const mxArray* a);

/* Data. Dense: every element in column-major order; sparse: the stored
 * entries. NULL for an array without elements, or of a class without
 * numeric data (cell, struct, function handle). In the interleaved layout
 * mxGetData of a complex array gives its (real, imaginary) pairs, and
 * mxGetPr, mxGetPi and mxGetImagData refuse a complex array (see above). */
double* mxGetPr(const mxArray* a);
double* mxGetPi(const mxArray* a);
void* mxGetData(const mxArray* a);
void* mxGetImagData(const mxArray* a);
#if MX_HAS_INTERLEAVED_COMPLEX
/* Typed data: NULL unless the array has this class and complexity (and has
 * elements), so a caller cannot read one kind of data as another. */
mxDouble* mxGetDoubles(const mxArray* a);
mxComplexDouble* mxGetComplexDoubles(const mxArray* a);
mxSingle* mxGetSingles(const mxArray* a);
mxComplexSingle* mxGetComplexSingles(const mxArray* a);
#endif
mwIndex* mxGetIr(const mxArray* a);
mwIndex* mxGetJc(const mxArray* a);

/* Creation. A dimension list shorter than 2 is padded with 1s. */
mxArray* mxCreateNumericArray(mwSize ndim, const mwSize* dims, mxClassID classid,
                              mxComplexity complexity);
/* As mxCreateNumericArray, but the elements are left unset, for a result whose
 * every element the caller writes: no time spent zero-filling it. */
mxArray* mxCreateUninitNumericArray(mwSize ndim, const mwSize* dims, mxClassID classid,
                                    mxComplexity complexity);
mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID classid, mxComplexity complexity);
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity);
mxArray* mxCreateDoubleScalar(double value);
mxArray* mxCreateLogicalArray(mwSize ndim, const mwSize* dims);
mxArray* mxCreateLogicalMatrix(mwSize m, mwSize n);
mxArray* mxCreateCharArray(mwSize ndim, const mwSize* dims);
mxArray* mxCreateString(const char* text);
mxArray* mxCreateSparse(mwSize m, mwSize n, mwSize nzmax, mxComplexity complexity);
mxArray* mxCreateSparseLogicalMatrix(mwSize m, mwSize n, mwSize nzmax);
mxArray* mxCreateCellArray(mwSize ndim, const mwSize* dims);
mxArray* mxCreateCellMatrix(mwSize m, mwSize n);
mxArray* mxCreateStructArray(mwSize ndim, const mwSize* dims, int nfields, const char** fieldnames);
mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** fieldnames);
mxArray* mxDuplicateArray(const mxArray* a);
void mxDestroyArray(mxArray* a);

/* Cells and structs: the container takes ownership of what is set. */
mxArray* mxGetCell(const mxArray* cell, mwIndex i);
void mxSetCell(mxArray* cell, mwIndex i, mxArray* value);
int mxGetNumberOfFields(const mxArray* s);
mxArray* mxGetField(const mxArray* s, mwIndex i, const char* name);
void mxSetField(mxArray* s, mwIndex i, const char* name, mxArray* value);

/* Host memory. Blocks obtained during a call are reclaimed when it ends. */
void* mxMalloc(size_t bytes);
void* mxCalloc(size_t count, size_t size);
void mxFree(void* block);

#ifdef __cplusplus
}
#endif

#endif /* MEXHOST_MEX_H */
