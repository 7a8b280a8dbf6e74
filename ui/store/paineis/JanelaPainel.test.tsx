import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { limpar, obter } from '../../core/cache';
import { ContextoBot } from '../../core/navegacao/contextoBot';
import { falha, ok, servico } from '../../testes/servicoFalso';
import { gravarConfigLoja, TEXTO_SWITCH_CONFLITO } from '../config/config';
import { mudarRegras, TEXTO_LOJA_MUDOU } from './escritas';
import { JanelaPainel } from './JanelaPainel';
import { lerPaineisLoja } from './modelo';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

const [painel] = lerPaineisLoja([
  { id: 'pa', tipo: 'carrinho', nome: 'vitrine-a1b2', embed_titulo: 'Vitrine', botao_texto: '' },
]);

function montar() {
  if (!painel) throw new Error('sem painel');
  const fechar = vi.fn();
  render(
    <ContextoBot.Provider value={{ assinatura: 's1' }}>
      <JanelaPainel
        assinatura="s1"
        painel={painel}
        nomeBot="Bot"
        abaInicial="mensagem"
        aoFechar={fechar}
        abrirProduto={() => undefined}
      />
    </ContextoBot.Provider>,
  );
  return fechar;
}

beforeEach(() => {
  limpar();
  servico.reiniciar();
  servico.rota('GET', '/dashboard/:a/kora-store/catalogo', { version: 1, produtos: [] });
  servico.rota('GET', '/dashboard/assinaturas/:a/canais', { canais: [] });
});
afterEach(cleanup);

describe('panel window', () => {
  it('Escape leaves edit mode first and closes the window second', async () => {
    const fechar = montar();
    fireEvent.click(await screen.findByRole('button', { name: '✎ Editar' }));
    await screen.findByRole('heading', { name: 'Prévia' });
    fireEvent.keyDown(document.body, { key: 'Escape' });
    await screen.findByRole('button', { name: '✎ Editar' });
    expect(fechar).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(fechar).toHaveBeenCalledTimes(1);
  });

  it('changing tab leaves edit mode', async () => {
    montar();
    fireEvent.click(await screen.findByRole('button', { name: '✎ Editar' }));
    await screen.findByRole('heading', { name: 'Prévia' });
    fireEvent.click(screen.getByRole('tab', { name: 'Produtos' }));
    fireEvent.click(screen.getByRole('tab', { name: 'Mensagem' }));
    await screen.findByRole('button', { name: '✎ Editar' });
    expect(screen.queryByRole('heading', { name: 'Prévia' })).toBeNull();
  });

  it('saving refuses an empty title before anything is sent', async () => {
    montar();
    fireEvent.click(await screen.findByRole('button', { name: '✎ Editar' }));
    fireEvent.input(await screen.findByRole('textbox', { name: 'Nome do painel' }), {
      target: { value: '  ' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Salvar' }));
    await screen.findByText('Dê um nome pro painel.');
    expect(servico.chamadas.filter((c) => c.metodo === 'PATCH')).toEqual([]);
  });
});

describe('rule and store-setting writes', () => {
  it.each([
    ['success', ok(null), null],
    ['stale version', falha(409, 'VERSAO_DESATUALIZADA'), TEXTO_LOJA_MUDOU],
    ['other failure', falha(500, 'ERRO', 'Deu ruim.'), 'Deu ruim.'],
  ])(
    'rules %s: only the change is sent, and everything is re-read after',
    async (_, resposta, erro) => {
      let leituras = 0;
      servico.rota('GET', '/dashboard/:a/kora-store/paineis/:p/regras', () => {
        leituras += 1;
        return ok({ version: 8, regras: {} });
      });
      servico.rota('PATCH', '/dashboard/:a/kora-store/paineis/:p/regras', () => resposta);
      const escrita = mudarRegras('s/1', 'p 1', 7, { carrinho_expira_min: null });
      if (erro) await expect(escrita).rejects.toThrow(erro);
      else await escrita;
      const patch = servico.chamadas.find((c) => c.metodo === 'PATCH');
      expect(patch).toMatchObject({
        caminho: '/dashboard/s%2F1/kora-store/paineis/p%201/regras',
        corpo: { version: 7, carrinho_expira_min: null },
      });
      expect(Object.keys(patch?.corpo as object)).toHaveLength(2);
      expect(leituras).toBe(1);
      expect(obter('ks-regras:s/1:p 1')).toMatchObject({ version: 8 });
    },
  );

  it('a stale store switch gives its sentence and the settings are read again', async () => {
    let leituras = 0;
    servico.rota('GET', '/dashboard/:a/kora-store/config', () => {
      leituras += 1;
      return ok({ version: 4, config: { repostagem_ativo: true } });
    });
    servico.rota('PUT', '/dashboard/:a/kora-store/config', () =>
      falha(409, 'VERSAO_DESATUALIZADA'),
    );
    await act(() =>
      expect(
        gravarConfigLoja('s1', 3, { repostagem_ativo: true }, TEXTO_SWITCH_CONFLITO),
      ).rejects.toThrow(TEXTO_SWITCH_CONFLITO),
    );
    expect(servico.chamadas.find((c) => c.metodo === 'PUT')?.corpo).toEqual({
      version: 3,
      repostagem_ativo: true,
    });
    await waitFor(() => expect(leituras).toBe(1));
  });
});
