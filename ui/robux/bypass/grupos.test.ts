import { describe, expect, it } from 'vitest';
import { estadoGrupo, lerGrupo, lerTrava, limparGrupos, marcaSaldo, papelNoGrupo } from './grupos';

describe('group list cleaning', () => {
  it('drops bad and repeated ids, cuts names, defaults what is missing', () => {
    const grupos = limparGrupos({
      grupos: [
        { id: '111', nome: 'Primeiro', cargo: 'Dono', dono: true, podePagar: true },
        { id: '111', nome: 'Repetido' },
        { id: '12a', nome: 'Com letra' },
        { id: '123456789012345678901', nome: '21 dígitos' },
        { id: 222, nome: 'x'.repeat(60), podePagar: false },
        { id: '333' },
        'lixo',
      ],
    });
    expect(grupos).toEqual([
      { id: '111', nome: 'Primeiro', cargo: 'Dono', dono: true, podePagar: true },
      { id: '222', nome: 'x'.repeat(50), cargo: '', dono: false, podePagar: false },
      { id: '333', nome: 'Grupo 333', cargo: '', dono: false, podePagar: true },
    ]);
  });

  it('an answer without a list gives none', () => expect(limparGrupos(undefined)).toEqual([]));
});

describe('group states', () => {
  const grupo = (grupoId: string | null, statusId: string | null, permissaoPayout: boolean) =>
    lerGrupo({ config: { grupoId }, status: { grupoId: statusId, permissaoPayout } });
  it.each<[string, ReturnType<typeof lerGrupo>, string, string]>([
    ['chosen and confirmed', grupo('1', '1', true), '1', 'conectado'],
    ['chosen, no payout permission', grupo('1', '1', false), '1', 'escolhido'],
    ['chosen, status about another group', grupo('1', '2', true), '1', 'escolhido'],
    ['another group', grupo('1', '1', true), '2', 'outro'],
    ['nothing chosen', grupo(null, null, false), '1', 'outro'],
  ])('%s', (_c, g, id, estado) => expect(estadoGrupo(id, g)).toBe(estado));

  it.each<[Parameters<typeof papelNoGrupo>[0], string]>([
    [{ id: '1', nome: 'a', cargo: 'Dono', dono: true, podePagar: true }, 'dono do grupo'],
    [{ id: '1', nome: 'a', cargo: 'Tesoureiro', dono: false, podePagar: true }, 'Tesoureiro'],
    [{ id: '1', nome: 'a', cargo: '', dono: false, podePagar: true }, 'administrador'],
  ])('role of %j', (g, t) => expect(papelNoGrupo(g)).toBe(t));
});

describe('balance marks and threshold', () => {
  it.each<[number, string | null]>([
    [499, 'critico'],
    [500, 'baixo'],
    [1999, 'baixo'],
    [2000, null],
  ])('%d → %s', (saldo, marca) => expect(marcaSaldo(saldo)).toBe(marca));

  it.each<[string, number | null]>([
    ['0', 0],
    [' 15000 ', 15000],
    ['-1', null],
    ['1,5', null],
    ['', null],
  ])('threshold %j → %j', (t, n) => expect(lerTrava(t)).toBe(n));
});
