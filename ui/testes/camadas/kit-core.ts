// como: ui/kit/errado.ts
// The kit importing the core.
import { api } from '../core';

export const ler = () => api('GET', '/x');
