"""How the first six chosen values of Peavey6240_4x12_Sheffield_1200.json were placed (by hand,
from the values each element may hold within 0.0067 dB of the response on the 1 / 1.0032 axis).

- 73 (4.68): with it the steps from the rise's 0.14 at (70, 71) into the peak no longer grow back
  (13, 12 in place of 12, 13); 86 (5.89) and 87 (5.93) give the last steps 0.06, 0.04, 0.04, 0.03,
  0.02, 0.01, the values 5.89 and 5.94 trading places so the distinct-value count stays 571.
- 102 (5.46) and 103 (5.38): the falls of 0.09 then lie only between 125 and 137 Hz (elements 105
  to 117), the steps around them 0.08.
- 639 (1.21): the value lies 0.0536 dB above the response at the element's own frequency, the
  stated largest difference of 0.054 dB, beside the 630 Hz peak.
Each move takes an element off the rounded response, whose agreement stays within 18,932 to
18,950."""
