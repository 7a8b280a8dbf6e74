// What other folders use from the bot versions: the side-bar footer chip.
export { ChipVersao } from './ChipVersao';
