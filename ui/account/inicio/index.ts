// The home screen the shell mounts on the "abertura" route.
export { TelaInicio } from './Inicio';
