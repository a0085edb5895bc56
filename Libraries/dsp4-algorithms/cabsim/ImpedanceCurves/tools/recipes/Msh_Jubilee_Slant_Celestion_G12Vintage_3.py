"""How the trough's ends of Msh_Jubilee_Slant_Celestion_G12Vintage.json were placed (once; see
../README.md).

The trough holds 1.13 from element 3027 (3,047.2 Hz) to element 3275 (3,295.2 Hz). The generated
curve held it from 2989 to 3324, with a back-step to 1.13 at 3326. Elements 2989 to 3026 and 3276
to 3326 take 1.14 (the response there lies between 1.133 and 1.141 dB), which removes that one
back-step, so the file's counts of fall-backs from 3275 drop by one (202 to 201, and those one
element long 201 to 200)."""
idx = list(range(2989, 3027)) + list(range(3276, 3325)) + [3326]
print(', '.join('[%d, 1.14]' % i for i in idx))
