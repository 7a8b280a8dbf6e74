/**
 * Background watcher of the signed-in user's bots: status changes, today's sales
 * and the AI assistant's notices become alerts. One cycle at once, then every
 * 60 s; a cycle still running when the next is due makes that one skip.
 */
import { membros, numeroFinito } from '../../kit/json';
import { api } from '../api';
import { lerConsulta } from '../consulta';
import { consultaAssinaturas } from '../consultas';
import { geracao, vigente } from '../sessao';
import { listaDeAssinaturas, nomeDoBot, sistemasDe, type RegistroAssinatura } from '../assinatura';
import { alertar as alertarPadrao, type Destino } from './avisos';
import {
  alertaLoja,
  alertaRobux,
  alertaSimples,
  contagensMaisVendidos,
  juntarPedidos,
  type Contagens,
  type TextoAlerta,
} from './vendas';

export const PERIODO_VIGIA_MS = 60_000;

interface Foto {
  online: boolean;
  vendas?: { n: number; valor: number };
  contagens?: Contagens;
}

type Alertar = (titulo: string, corpo: string, destino?: Destino) => void;

export class Vigia {
  private foto: Map<string, Foto> | null = null;
  private timer: ReturnType<typeof setInterval> | null = null;
  private rodando = false;
  private parado = true;
  /** AI notices already alerted, in case marking them read failed. */
  private readonly avisosIaVistos = new Set<string>();

  constructor(private readonly alertar: Alertar = alertarPadrao) {}

  iniciar(): void {
    if (!this.parado) return;
    this.parado = false;
    void this.ciclo();
    this.timer = setInterval(() => void this.ciclo(), PERIODO_VIGIA_MS);
  }

  parar(): void {
    this.parado = true;
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  /** One cycle; resolves when it is done (or skipped because one is running). */
  async ciclo(): Promise<void> {
    if (this.rodando || this.parado) return;
    this.rodando = true;
    const g = geracao();
    try {
      await this.rodarCiclo(() => !this.parado && vigente(g));
    } finally {
      this.rodando = false;
    }
  }

  private async rodarCiclo(ativo: () => boolean): Promise<void> {
    let lista: RegistroAssinatura[];
    try {
      lista = listaDeAssinaturas(await lerConsulta(consultaAssinaturas));
    } catch {
      return;
    }
    if (!ativo()) return;
    const antiga = this.foto;
    const nova = new Map<string, Foto>();
    for (const a of lista) {
      const id = a.assinatura.id;
      const bot = nomeDoBot(a);
      const antes = antiga?.get(id);
      const online = a.guild?.bot_status === 'online';
      if (antes && antes.online !== online) {
        if (online) this.alertar('Bot de volta', `${bot} voltou a responder.`, { bot: id });
        else this.alertar('Bot fora do ar', `${bot} parou de responder no Discord.`, { bot: id });
      }
      const f: Foto = { online };
      const sistemas = sistemasDe(a);
      const robux = sistemas.includes('sis-robux');
      const loja = !robux && sistemas.includes('sis-vendas');
      f.vendas = await this.vendasHoje(id, robux, loja);
      if (!ativo()) return;
      if (loja) {
        // A bot new to the snapshot (the first cycle included) reads its table once.
        f.contagens = antes ? (antes.contagens ?? {}) : await this.maisVendidos(id);
        if (!ativo()) return;
      }
      const anterior = antes?.vendas;
      if (anterior && f.vendas && f.vendas.n > anterior.n) {
        const delta = f.vendas.n - anterior.n;
        const valor = Math.max(0, f.vendas.valor - anterior.valor);
        const texto = robux
          ? await this.textoRobux(id, bot, delta)
          : await this.textoLoja(id, bot, delta, valor, f);
        if (!ativo()) return;
        this.alertar(texto.titulo, texto.corpo, {
          bot: id,
          abrir: robux ? 'delivery:pedidos' : 'market:carrinhos',
        });
      }
      nova.set(id, f);
    }
    if (!ativo()) return;
    this.foto = nova;
    await this.avisosIa(ativo);
  }

  private async vendasHoje(
    id: string,
    robux: boolean,
    loja: boolean,
  ): Promise<Foto['vendas'] | undefined> {
    const enc = encodeURIComponent(id);
    try {
      if (robux) {
        const r = membros(await api('GET', `/dashboard/${enc}/kd/resumo`));
        const n = numeroFinito(r.pedidosHoje);
        return n === null ? undefined : { n, valor: numeroFinito(r.valorHoje) ?? 0 };
      }
      if (loja) {
        const r = membros(
          await api('GET', `/dashboard/assinaturas/${enc}/metricas?dias=1&metric_type=venda`),
        );
        const n = numeroFinito(r.eventos_periodo);
        return n === null ? undefined : { n, valor: numeroFinito(r.total_periodo) ?? 0 };
      }
    } catch {
      // a failed read skips this bot for the cycle
    }
    return undefined;
  }

  private async maisVendidos(id: string): Promise<Contagens> {
    try {
      return contagensMaisVendidos(
        await api('GET', `/dashboard/${encodeURIComponent(id)}/kora-store/mais-vendidos?dias=1`),
      );
    } catch {
      return {};
    }
  }

  private async textoRobux(id: string, bot: string, delta: number): Promise<TextoAlerta> {
    const enc = encodeURIComponent(id);
    try {
      const [robux, gamepass] = await Promise.all([
        api('GET', `/dashboard/${enc}/kd/pedidos?tipo=robux`),
        api('GET', `/dashboard/${enc}/kd/pedidos?tipo=gamepass`),
      ]);
      return alertaRobux(bot, juntarPedidos(robux, gamepass).slice(0, delta));
    } catch {
      return alertaSimples(bot, delta);
    }
  }

  private async textoLoja(
    id: string,
    bot: string,
    delta: number,
    valor: number,
    f: Foto,
  ): Promise<TextoAlerta> {
    try {
      const agora = contagensMaisVendidos(
        await api('GET', `/dashboard/${encodeURIComponent(id)}/kora-store/mais-vendidos?dias=1`),
      );
      const texto = alertaLoja(bot, delta, valor, f.contagens ?? {}, agora);
      f.contagens = agora;
      return texto;
    } catch {
      return alertaSimples(bot, delta);
    }
  }

  private async avisosIa(ativo: () => boolean): Promise<void> {
    let lista: unknown;
    try {
      lista = await api('GET', '/dashboard/ia/avisos?so_nao_lidos=true&limit=20');
    } catch {
      return;
    }
    if (!ativo() || !Array.isArray(lista) || lista.length === 0) return;
    const ids: unknown[] = [];
    for (const x of lista) {
      const a = membros(x);
      ids.push(a.id);
      const id = typeof a.id === 'string' ? a.id : null;
      if (id !== null && this.avisosIaVistos.has(id)) continue;
      if (id !== null) this.avisosIaVistos.add(id);
      const titulo = typeof a.titulo === 'string' ? a.titulo : '';
      const bot = typeof a.bot === 'string' ? a.bot : '';
      const corpo = typeof a.corpo === 'string' ? a.corpo : '';
      let destino: Destino | undefined;
      if (typeof a.assinatura_id === 'string' && a.assinatura_id !== '') {
        destino = { bot: a.assinatura_id };
        if (typeof a.abrir === 'string' && a.abrir !== '') destino.abrir = a.abrir;
      }
      this.alertar(`${titulo} · ${bot}`, corpo, destino);
    }
    try {
      await api('POST', '/dashboard/ia/avisos/lidos', { ids });
    } catch {
      // remembered above, so a failed mark does not alert them again
    }
  }
}
