/*
 * A polled timer: SetEnabled stamps the starting tick, and RunIfDue measures the caller's tick
 * against it.
 */
#include "core/FormTimer.h"

#include "platform/Platform.h"

void TFormTimer::SetEnabled(bool enabled) {
  if (enabled) FStartTick = GetTickCount();
  FEnabled = enabled;
}

void TFormTimer::RunIfDue(uint32_t now) {
  // Unsigned subtraction survives the tick count's wrap: start 0xFFFFFF00 and now 0x100 give 512.
  if (!FEnabled || now - FStartTick < Interval) return;
  FStartTick = now;
  if (OnTimer) OnTimer();
}
