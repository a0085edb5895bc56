"""VelHalvard_p10rf: over elements 634 to 648 the value alternates between 0.10 and 0.11 dB. It stepped
once, from 0.10 to 0.11 at element 642. Elements 641 and 642 trade levels (0.11, 0.10), each within
0.0067 dB of the scaled model, so the value alternates there; to keep the agreement with the rounded
response and its split (441 elements below, 540 above), element 351 drops its single 0.14 above the
response to 0.13 and element 9,405 lifts its single 3.91 below it to 3.92. All four are chosen values,
two of them equal to the generator's source, so they are added to the file's chosen list directly;
the generator then adds the further alternations at 644 and 646 and balances them at 13,717 and
13,750 by its own rules."""
import json, os, re

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'VelHalvard_p10rf.json')
text = open(PATH).read()
chosen = {e: round(x * 100) for e, x in json.loads(text)['chosen']}
chosen.update({351: 13, 641: 11, 642: 10, 9405: 392})
items = sorted(chosen.items())
level = lambda h: ('-' if h < 0 else '') + f'{abs(h) // 100}.{abs(h) % 100:02d}' if h != 0 else '0'
rows = ['    ' + ', '.join(f'[{e}, {level(x)}]' for e, x in items[k:k + 10]) for k in range(0, len(items), 10)]
block = '"chosen": [\n' + ',\n'.join(rows) + '\n  ]'
open(PATH, 'w').write(re.sub(r'"chosen": \[(?:[^\[\]]|\[[^\[\]]*\])*\]', lambda m: block, text, count=1))
