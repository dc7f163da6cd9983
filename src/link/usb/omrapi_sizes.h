#pragma once
// Sizes of what the OMRAPI library hands over, part of its C contract (omrapi_calls.h),
// for the binding, the simulated library, the mark buffer the decoders read, and the
// capture and replay of a run.

// Bytes per reading line of the mark buffer OMR_GetMarks fills.
inline constexpr int kOmrColumns = 48;
// Bytes the library writes for OMR_GetMachineName; the model name is the first 16.
inline constexpr int kOmrMachineNameBytes = 16;
