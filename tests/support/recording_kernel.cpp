#include "recording_kernel.h"

RecordingKernel::RecordingKernel() = default;

// The posted messages go before the managers.
RecordingKernel::~RecordingKernel() { posted.clear(); }
