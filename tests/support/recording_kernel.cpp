#include "recording_kernel.h"

// The ID factory has its kinds, as after the kernel's start-up.
RecordingKernel::RecordingKernel() { m_IDFactory.Init(); }

// The posted messages go before the managers.
RecordingKernel::~RecordingKernel() { posted.clear(); }
