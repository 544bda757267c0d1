// The A/D converter: a write to ADCTL starts a sequence of four
// conversions of 32 E cycles each into ADR1-ADR4 (one channel four times,
// or with MULT four channels of a group); CCF is set after the fourth;
// with SCAN the sequence repeats. It needs OPTION ADPU.
#include "board/board_parts.h"

namespace {

constexpr uint8_t CCF = 0x80, SCAN = 0x20, MULT = 0x10;

int channelOf(uint8_t adctl, int i) {
  return adctl & MULT ? (adctl & 0x04) + i : adctl & 0x07;
}

}  // namespace

void startConversion(Board& b, uint8_t adctl, uint64_t t) {
  AdcUnit& a = b.adc;
  a.adctl = adctl & 0x3F;
  a.start = t;
  a.converting = b.option & 0x80;
}

uint8_t readAdc(Board& b, uint8_t offset, uint64_t t) {
  AdcUnit& a = b.adc;
  if (a.converting) {
    uint64_t done = (t - a.start) / 32;  // conversions finished so far
    for (int i = 0; i < 4; ++i)
      if (done > static_cast<uint64_t>(i))
        a.adr[i] = a.input[channelOf(a.adctl, i)];
    if (done >= 4) {
      a.adctl |= CCF;
      if (!(a.adctl & SCAN)) a.converting = false;
    }
  }
  if (offset == Reg::ADCTL) return a.adctl;
  return a.adr[offset - Reg::ADR1];
}

void setAnalogInput(Board& b, int channel, uint8_t level) {
  if (channel >= 0 && channel < 8) b.adc.input[channel] = level;
}
