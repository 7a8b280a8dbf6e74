// The bots list the shell mounts on the "dozi" route, and the bot picture.
export { TelaBots, AvatarBot } from './Bots';
export { abrirDireto, subtituloBots } from './bots';
