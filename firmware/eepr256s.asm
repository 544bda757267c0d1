; EEPR256S: the EEPROM programming block for a 28C256 with software
; data protection: every page is written after the unlock sequence.
SDP      EQU 1
         INCL EEPR_BODY.ASM
