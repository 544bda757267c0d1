; EEPR256: the EEPROM programming block for a 28C256 without software
; data protection.
SDP      EQU 0
         INCL EEPR_BODY.ASM
