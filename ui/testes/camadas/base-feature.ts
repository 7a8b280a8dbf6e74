// como: ui/core/consultas.ts
// The core's foundation importing a feature.
import { consultaVersoes } from '../discord/versoes/consultas';

export const c = consultaVersoes;
