// como: ui/store/exemplo/errado.ts
// A feature reaching into another feature's insides.
import { ChipVersao } from '../../discord/versoes/ChipVersao';

export const chip = ChipVersao;
