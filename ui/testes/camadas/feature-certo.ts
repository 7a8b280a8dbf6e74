// como: ui/store/exemplo/certo.ts
// What a feature may import: the core's entry, kit files, another feature's index.
import { chaves } from '../../core';
import { ChipVersao } from '../../discord';
import { plural } from '../../kit/formato';

export const uso = [chaves.eu, ChipVersao, plural];
