/** The customers page's rules: records as served, display name, row detail, block command. */
import { idDiscordValido, plural, tempoRelativo } from '../../kit/formato';
import { membros, numeroFinito, objeto, texto } from '../../kit/json';
import { casaBusca } from '../busca';

export interface PedidoCliente {
  numero: string;
  resumo: string;
  status: string;
}

export interface Cliente {
  discordId: string;
  discord: string | null;
  nickRoblox: string | null;
  avatarUrl: string | null;
  cargoAtual: string | null;
  ultimoEm: string | null;
  totalGasto: number | null;
  pedidos: number | null;
  ultimosPedidos: PedidoCliente[];
}

export interface Bloqueado {
  discordId: string;
  nome: string | null;
  avatarUrl: string | null;
  motivo: string | null;
  expiraEm: string | null;
}

/** Discord's user mention markup around an id: not a name. */
const MENCAO = /^<@!?\d+>$/;

export function lerCliente(v: unknown): Cliente | null {
  const c = objeto(v);
  if (!c) return null;
  const id = texto(c.discordId);
  if (!id) return null;
  const discord = texto(c.discord)?.trim();
  const pedidos = Array.isArray(c.ultimosPedidos) ? c.ultimosPedidos : [];
  return {
    discordId: id,
    discord: discord && !MENCAO.test(discord) ? discord : null,
    nickRoblox: texto(c.nickRoblox) || null,
    avatarUrl: texto(c.avatarUrl) || null,
    cargoAtual: texto(c.cargoAtual) || null,
    ultimoEm: texto(c.ultimoEm) || null,
    totalGasto: numeroFinito(c.totalGasto),
    pedidos: numeroFinito(c.pedidos),
    ultimosPedidos: pedidos.map((p) => {
      const m = membros(p);
      const n = m.numero;
      return {
        numero: typeof n === 'number' ? String(n) : (texto(n) ?? ''),
        resumo: texto(m.resumo) ?? '',
        status: texto(m.status) ?? '',
      };
    }),
  };
}

export function lerClientes(v: unknown): Cliente[] {
  const lista = Array.isArray(v) ? v : membros(v).clientes;
  return Array.isArray(lista) ? lista.map(lerCliente).filter((c): c is Cliente => c !== null) : [];
}

export function lerBloqueados(v: unknown): Bloqueado[] {
  if (!Array.isArray(v)) return [];
  const out: Bloqueado[] = [];
  for (const x of v) {
    const b = membros(x);
    const id = texto(b.discordId);
    if (!id) continue;
    out.push({
      discordId: id,
      nome: texto(b.nome) || null,
      avatarUrl: texto(b.avatarUrl) || null,
      motivo: texto(b.motivo) || null,
      expiraEm: texto(b.expiraEm) || null,
    });
  }
  return out;
}

/** The Discord name, else the Roblox name, else "ID " and the Discord id. */
export function nomeDoCliente(c: Cliente): string {
  return c.discord ?? c.nickRoblox ?? `ID ${c.discordId}`;
}

/** "Roblox: {nick}" unless the Roblox name is the display name, then "ID {id}"; then the last purchase. */
export function detalheDoCliente(c: Cliente, agora = Date.now()): string {
  const nome = nomeDoCliente(c);
  const partes: string[] = [];
  if (c.nickRoblox && nome !== c.nickRoblox) partes.push(`Roblox: ${c.nickRoblox}`);
  if (c.nickRoblox && nome === c.nickRoblox) partes.push(`ID ${c.discordId}`);
  if (c.ultimoEm) partes.push(tempoRelativo(c.ultimoEm, agora));
  return partes.join(' · ');
}

export function contagemPedidos(n: number): string {
  return plural(n, '{n} pedido', '{n} pedidos');
}

/** On-screen filter of the recent list: Discord name, Roblox name, id. */
export function filtrarClientes(lista: readonly Cliente[], busca: string): Cliente[] {
  return lista.filter((c) => casaBusca(busca, [c.discord, c.nickRoblox, c.discordId]));
}

export const DURACOES = [
  { valor: '1', rotulo: '1 dia' },
  { valor: '7', rotulo: '7 dias' },
  { valor: '30', rotulo: '30 dias' },
  { valor: '0', rotulo: 'Pra sempre' },
] as const;

/** The block command: name and reason only when known, `diasBloqueio` only above 0. */
export function corpoBloqueio(
  clienteId: string,
  nome: string | null,
  motivo: string,
  dias: number,
): Record<string, unknown> {
  const corpo: Record<string, unknown> = { acao: 'bloquear_cliente', clienteId };
  if (nome) corpo.nome = nome;
  const m = motivo.trim();
  if (m) corpo.motivo = m;
  if (dias > 0) corpo.diasBloqueio = dias;
  return corpo;
}

export function corpoDesbloqueio(clienteId: string, nome: string | null): Record<string, unknown> {
  const corpo: Record<string, unknown> = { acao: 'desbloquear_cliente', clienteId };
  if (nome) corpo.nome = nome;
  return corpo;
}

export function textoBloqueado(dias: number): string {
  return dias > 0
    ? plural(dias, 'Bloqueado por {n} dia.', 'Bloqueado por {n} dias.')
    : 'Cliente bloqueado.';
}

/** "Bloquear" needs an id of 17 to 20 digits. */
export function idBloqueavel(id: string): boolean {
  return idDiscordValido(id.trim());
}
